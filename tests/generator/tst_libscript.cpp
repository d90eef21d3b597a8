// lib.php: its fixed frame, the project values in it, and its functions run
// by the PHP interpreter against stand-ins for the old MySQL functions.
#include "fixtures.h"
#include "testhost.h"

#include "generator/generators.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tess;
using namespace tess::test;

namespace {

QString generateLib(MyDB &db)
{
    const StyleTable styles;
    RecordingHost host;
    QTemporaryDir dir;
    GenerationRun run(db, styles, host);
    prepareRun(run, dir.path());
    GenerateLibScript(run);
    if (host.log != QStringLiteral("\r\nGenerating lib.php ... Done."))
        return QStringLiteral("unexpected log: ") + host.log;
    QFile f(dir.path() + QStringLiteral("/lib.php"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The interpreter's stand-ins for what PHP 8 no longer has, and a failing
// query, so that the functions of lib.php run on their own. A statement
// fails first with the error numbers listed for it in $GLOBALS['fails'];
// each run is counted in $GLOBALS['runs'], and logged in $GLOBALS['log'].
// A statement answers the rows that $GLOBALS['rows'] lists for it, or one
// after the other those of $GLOBALS['answers'] (the last one again and
// again). The server's named locks are granted ($GLOBALS['grant']) unless a
// test says otherwise.
const char *const stubs =
    "<?php\n"
    "function eregi($p, $s, &$m = null) { return preg_match('/' . str_replace('/', '\\/', $p) . '/i', $s, $m); }\n"
    "function mysql_connect($a, $b, $c, $new = false) { return empty($GLOBALS['down']); }\n"
    "function mysql_select_db($d) { return true; }\n"
    "function mysql_query($q) { @$GLOBALS['runs'][$q]++; $GLOBALS['log'][] = $q;\n"
    "    if (!empty($GLOBALS['fails'][$q])) { $GLOBALS['errno'] = array_shift($GLOBALS['fails'][$q]); $GLOBALS['error'] = 'refused';\n"
    "        if (isset($GLOBALS['downOn']) && $GLOBALS['downOn'] === $q) $GLOBALS['down'] = true; return false; }\n"
    "    if (($held = held_answer($q)) !== null) return $held;\n"
    "    if (strpos($q, 'select get_lock(') === 0) return new ArrayIterator(array(array(isset($GLOBALS['grant']) ? $GLOBALS['grant'] : '1')));\n"
    "    if (preg_match('/^(do |set session |drop temporary |create temporary |insert into record_written )/', $q)) return true;\n"
    "    if (!empty($GLOBALS['answers'][$q])) return new ArrayIterator(count($GLOBALS['answers'][$q]) > 1 ? array_shift($GLOBALS['answers'][$q]) : $GLOBALS['answers'][$q][0]);\n"
    "    return isset($GLOBALS['rows'][$q]) ? new ArrayIterator($GLOBALS['rows'][$q]) : false; }\n"
    "function mysql_info() { return isset($GLOBALS['info']) ? $GLOBALS['info'] : false; }\n"
    // the statements logged but sql()'s own, the server's locks by the names
    // they stand for
    R"php(function statements() {
    $lock = "concat\\('upload ', md5\\(concat\\(database\\(\\), ' ', '(.*?)'\\)\\)\\)";
    return implode(' ; ', preg_replace(array("/get_lock\\($lock, 60\\)/", "/release_lock\\($lock\\)/", '#' . preg_quote(getenv('IMAGES'), '#') . '/#'),
        array('lock $1', 'free $1', 'images/'), preg_grep('/^set session /', (array)@$GLOBALS['log'], PREG_GREP_INVERT)));
}
)php"
    "function mysql_fetch_row($r) { $row = $r->current(); $r->next(); return $row === null ? false : $row; }\n"
    "function mysql_errno() { return isset($GLOBALS['errno']) ? $GLOBALS['errno'] : 1064; }\n"
    "function mysql_error() { return isset($GLOBALS['error']) ? $GLOBALS['error'] : \"near '<b>'\"; }\n"
    "$Translation = array(\"error:\" => \"Error:\", \"sql error:\" => \"SQL error:\", \"query:\" => \"Query:\",\n"
    "    \"< back\" => \"&lt; back\", \"if you haven't set up\" => \"SETUP\", \"ImageFolder\" => getenv('IMAGES') . '/',\n"
    "    \"not a number\" => \"NAN\", \"number out of range\" => \"RANGE <MinValue> <MaxValue>\", \"text too long\" => \"LONG <MaxLength>\",\n"
    "    \"invalid date\" => \"DATE\", \"invalid time\" => \"TIME\", \"value taken\" => \"TAKEN\", \"server busy\" => \"BUSY\",\n"
    "    \"record gone\" => \"GONE\", \"character not stored\" => \"CHAR\", \"connection lost\" => \"LOST\", \"outcome unknown\" => \"UNKNOWN\");\n"
    "$HTTP_POST_FILES = array();\n"
    // The server's answer on the letters a character set holds: each letter
    // converted there and back ('?' where it lacks it), its bytes there, the
    // set's bytes a letter, and whether its LIKE takes what it makes of a
    // pattern's backslash for the escape. latin2 holds the first 256 letters
    // but the euro sign and n with tilde, and Ł and ł; "sevenbit" puts its Ö
    // on the backslash and lacks the ASCII characters of ISO 646's national
    // places (but # and $) and DEL; "doublebyte" writes the backslash in two
    // bytes, which its LIKE does not take for the escape, and lacks é.
    R"PHP(
$GLOBALS['sets'] = array(
    'utf8mb4' => array(4, array(), array(), '1'),
    'utf8mb3' => array(3, array("\xF0\x9F\x98\x80"), array(), '1'),
    'latin2' => array(1, array("\xE2\x82\xAC", "\xC3\xB1"), array("\xC5\x81" => "\xA3", "\xC5\x82" => "\xB3"), '1'),
    'sevenbit' => array(1, array('@', '[', "\\", ']', '^', '`', '{', '|', '}', '~', "\x7F"), array("\xC5\x81" => "\xA3", "\xC3\x96" => "\\"), '1'),
    'doublebyte' => array(2, array("\xC3\xA9"), array("\\" => "\x81\x5F"), '0'));
function held_answer($q) {
    if (!preg_match("/^select hex\\(convert\\(convert\\(_utf8mb4 X'([0-9a-f]*)' using ([a-z0-9]+)\\) using utf8mb4\\)\\), hex\\(convert\\(_utf8mb4 X'\\1' using \\2\\)\\), "
            . "\\(select maxlen from information_schema.character_sets where character_set_name = '\\2'\\), "
            . "convert\\('_' using \\2\\) like convert\\('\\\\\\\\_' using \\2\\)$/", $q, $m) || !isset($GLOBALS['sets'][$m[2]]))
        return null;
    list($maxlen, $lacks, $bytes, $escapes) = $GLOBALS['sets'][$m[2]];
    preg_match_all('/[\x00-\x7F]|[\xC0-\xF7][\x80-\xBF]*/', pack('H*', $m[1]), $l);
    $back = ''; $there = '';
    foreach ($l[0] as $c) {
        $point = strlen($c) == 1 ? ord($c) : (strlen($c) == 2 ? ((ord($c[0]) & 0x1F) << 6) | (ord($c[1]) & 0x3F) : 0x10000);
        $held = !in_array($c, $lacks) && ($maxlen > 1 || isset($bytes[$c]) || $point < 0x100);
        $back .= $held ? $c : '?';
        $there .= !$held ? '?' : (isset($bytes[$c]) ? $bytes[$c] : ($maxlen == 1 ? chr($point) : $c));
    }
    return new ArrayIterator(array(array(strtoupper(bin2hex($back)), strtoupper(bin2hex($there)), (string)$maxlen, $escapes)));
}
)PHP"
    // a value's bytes, those outside printable ASCII as <XX>
    "function show($s) { return preg_replace_callback('/[^\\x20-\\x7E]/', function ($c) { return sprintf('<%02X>', ord($c[0])); }, $s); }\n";

} // namespace

class TestLibScript : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frame();
    void menuListsEveryTable();
    void functions_data();
    void functions();

private:
    QString m_functions; // the function definitions of a generated lib.php
    QString m_compatText; // compat.php's conversion between the pages' text and the server's
};

void TestLibScript::initTestCase()
{
    DBPtr db = minimalProject();
    const QString lib = generateLib(*db);
    const qsizetype from = lib.indexOf(QStringLiteral("function sql("));
    const qsizetype to = lib.lastIndexOf(QStringLiteral("?>"));
    QVERIFY(from > 0 && to > from);
    // Test files are no uploads: move them as plain files.
    m_functions = lib.mid(from, to - from).replace(QStringLiteral("move_uploaded_file("), QStringLiteral("rename("));
    QFile compat(QStringLiteral(TESSARON_SOURCE_DIR "/resources/files/compat.php"));
    QVERIFY(compat.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(compat.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\t// Text between the pages and the server."));
    const qsizetype end = text.indexOf(QStringLiteral("\t// The MySQL client functions over mysqli."));
    QVERIFY(start > 0 && end > start);
    m_compatText = text.mid(start, end - start);
}

void TestLibScript::frame()
{
    DBPtr db = minimalProject();
    const QString lib = generateLib(*db);
    QVERIFY(lib.startsWith(QStringLiteral(
        "<?php\r\n// This script and data application were generated by Tessaron 3.0 on 12/10/2026 at 10:11:50\r\n"
        "// Download Tessaron for free from https://www.tessaron.example/download\r\n\r\n\r\nerror_reporting(E_ALL ^ E_NOTICE);\r\n")));
    QVERIFY(lib.endsWith(QStringLiteral("\r\n}\r\n?>")));
    // an empty password stays an empty string
    QVERIFY(lib.contains(QStringLiteral("\t$dbhost = \"localhost\";\r\n\t$dbuser = \"\";\r\n\t$dbpass = \"\";\r\n\t$dbname = \"mini\";\r\n")));
    // the character set goes out before any output
    const qsizetype header = lib.indexOf(QStringLiteral("header('Content-Type: text/html; charset=windows-1252');"));
    QVERIFY(header > 0);
    QVERIFY(header < lib.indexOf(QStringLiteral("echo ")));
    // every htmlspecialchars names the character set
    const qsizetype calls = lib.count(QStringLiteral("htmlspecialchars("));
    QVERIFY(calls > 0);
    QCOMPARE(lib.count(QStringLiteral(", ENT_QUOTES, 'windows-1252')")), calls);
}

void TestLibScript::menuListsEveryTable()
{
    DBPtr db = std::make_shared<MyDB>();
    db->Tables.Add(QStringLiteral("Alpha"), QStringLiteral("A"));
    db->Tables.Add(QStringLiteral("Beta"), QStringLiteral("B"))->HideTableView = true;
    const QString lib = generateLib(*db);
    QVERIFY(lib.contains(QStringLiteral(
        "\t$menu .= \"<option value='index.html' class=SelectedOption style='color:black;'>\" . $Translation[\"homepage\"] . \"</option>\";\r\n"
        "\t$menu .= \"<option value='A_view.php?t=$t' class=SelectedOption>Alpha</option>\";\r\n"
        "\t$menu .= \"<option value='B_view.php?t=$t' class=SelectedOption>Beta</option>\";\r\n"
        "\t$menu .= \"</select>\";\r\n")));
}

void TestLibScript::functions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pattern"); // the whole output must match
    QTest::addColumn<QString>("stored");  // a file that must then exist in the upload folder

    const QString file = QStringLiteral("$HTTP_POST_FILES['f'] = array('name' => %1, 'tmp_name' => getenv('UPLOAD'), "
                                        "'size' => %2, 'error' => %3); $_SERVER['HTTP_REFERER'] = %4; ");
    const QString plain = file.arg(QStringLiteral("'my photo<x>.jpg'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("'t_view.php'"));
    QTest::newRow("sql shows the statement and the error as text")
        << QStringLiteral("sql(\"select * from t where a='<script>'\");")
        << QStringLiteral("^<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">\n\n<div class=Error><br><b>SQL error:</b><br><br>\r\n"
                          "\t\t\t<strong>Query:</strong><br> select \\* from t where a=&#0?39;&lt;script&gt;&#0?39;<br><br>\r\n"
                          "\t\t\tnear &#0?39;&lt;b&gt;&#0?39;\\.<br>SETUP</div><a href=\"javascript:history.go\\(-1\\);\">&lt; back</a>$")
        << QString();
    QTest::newRow("sql without select: no set-up hint")
        << QStringLiteral("sql('delete from t');") << QStringLiteral("^.*near &#0?39;&lt;b&gt;&#0?39;</div><a href.*$") << QString();
    QTest::newRow("kept name: plain characters only")
        << plain + QStringLiteral("echo PrepareUploadedFile('f', 1000, 'jpg|jpeg|gif|png', true); KeepUploadedFiles();")
        << QStringLiteral("^my_photo_x_\\.jpg$") << QStringLiteral("my_photo_x_.jpg");
    QTest::newRow("kept name cannot leave the folder")
        << file.arg(QStringLiteral("'../../evil.jpg'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("''"))
               + QStringLiteral("echo PrepareUploadedFile('f', 1000, 'jpg', true); KeepUploadedFiles();")
        << QStringLiteral("^\\.\\._\\.\\._evil\\.jpg$") << QStringLiteral(".._.._evil.jpg");
    const QString taken = QStringLiteral("@mkdir(getenv('IMAGES')); file_put_contents(getenv('IMAGES') . '/blank.gif', 'old'); ")
        + file.arg(QStringLiteral("'blank.gif'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("'t_view.php'"));
    QTest::newRow("kept name of another file is refused, the file stays")
        << taken + QStringLiteral("register_shutdown_function(function () { echo '|', file_get_contents(getenv('IMAGES') . '/blank.gif'); }); "
                                  "echo PrepareUploadedFile('f', 1000, 'gif', true, 'mine.gif');")
        << QStringLiteral("^<link [^>]*><div class=Error>Error: A file named 'blank\\.gif' exists already in the upload folder\\. "
                          "Rename your file and upload it again\\. <a href=\"t_view\\.php\">Back to table</a>\\.</div>\\|old$")
        << QString();
    QTest::newRow("kept name may replace the record's own file, once the record is stored")
        << taken + QStringLiteral("echo PrepareUploadedFile('f', 1000, 'gif', true, 'blank.gif'), '|', file_get_contents(getenv('IMAGES') . '/blank.gif'); "
                                  "KeepUploadedFiles(); echo '|', file_get_contents(getenv('IMAGES') . '/blank.gif');")
        << QStringLiteral(R"(^blank\.gif\|old\|data$)") << QStringLiteral("blank.gif");
    QTest::newRow("new name keeps the ending as sent")
        << file.arg(QStringLiteral("'photo.JPG'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("''"))
               + QStringLiteral("echo PrepareUploadedFile('f', 1000);")
        << QStringLiteral("^[0-9]+_[0-9]+\\.JPG$") << QString();
    QTest::newRow("too large, back link escaped and quoted")
        << file.arg(QStringLiteral("'a.jpg'"), QStringLiteral("102401"), QStringLiteral("0"), QStringLiteral("'x\"><script>'"))
               + QStringLiteral("echo PrepareUploadedFile('f', 102400);")
        << QStringLiteral("^<link [^>]*><div class=Error>Error: The file you uploaded exceeds the maximum allowed size of 100 KB\\. "
                          "<a href=\"x&quot;&gt;&lt;script&gt;\">Back to table</a>\\.</div>$")
        << QString();
    QTest::newRow("type not allowed")
        << file.arg(QStringLiteral("'x.php'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("'v.php'"))
               + QStringLiteral("echo PrepareUploadedFile('f', 1000);")
        << QStringLiteral("^<link [^>]*><div class=Error>Error: This file type is not allowed\\. Only jpg, jpeg, gif, png files can be uploaded\\. "
                          "<a href=\"v\\.php\">Back to table</a>\\.</div>$")
        << QString();
    QTest::newRow("no file sent")
        << file.arg(QStringLiteral("''"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("''"))
               + QStringLiteral("echo '[' . PrepareUploadedFile('f', 1000) . ']';")
        << QStringLiteral("^\\[\\]$") << QString();
    QTest::newRow("files posted as an array count as none")
        << QStringLiteral("$HTTP_POST_FILES['f'] = array('name' => array('a.jpg'), 'tmp_name' => array(getenv('UPLOAD')), "
                          "'size' => array(10), 'error' => array(0)); echo '[' . PrepareUploadedFile('f', 1000) . ']';")
        << QStringLiteral("^\\[\\]$") << QString();
    // What the server in strict mode takes and refuses, with the limits of
    // TINYINT, TINYINT UNSIGNED, BIGINT UNSIGNED, DECIMAL(10,2) and
    // DECIMAL(5,2) UNSIGNED.
    const struct {
        const char *name;
        const char *call;
        const char *refusal; // nullptr: taken
    } checks[] = {
        {"number: empty is NULL", "CheckIntegerValue('q', '', 'Q', '-128', '127');", nullptr},
        {"number: blanks, sign, fraction, exponent", "CheckIntegerValue('q', ' +1.27e2 ', 'Q', '-128', '127');", nullptr},
        {"number: rounds into the range", "CheckIntegerValue('q', '-128.4', 'Q', '-128', '127');", nullptr},
        {"number: rounds out of the range", "CheckIntegerValue('q', '127.5', 'Q', '-128', '127');", "RANGE -128 127"},
        {"number: text", "CheckIntegerValue('q', 'abc', 'Q', '-128', '127');", "NAN"},
        {"number: trailing text", "CheckIntegerValue('q', '12abc', 'Q', '-128', '127');", "NAN"},
        {"number: exponent without digits", "CheckIntegerValue('q', '1e', 'Q', '-128', '127');", "NAN"},
        {"number: a point alone", "CheckIntegerValue('q', '.', 'Q', '-128', '127');", "NAN"},
        {"number: quoted", "CheckIntegerValue('q', addslashes(\"1'\"), 'Q', '-128', '127');", "NAN"},
        {"number: above", "CheckIntegerValue('q', '128', 'Q', '-128', '127');", "RANGE -128 127"},
        {"number: below", "CheckIntegerValue('q', '-129', 'Q', '-128', '127');", "RANGE -128 127"},
        {"unsigned: negative", "CheckIntegerValue('q', '-1', 'Q', '0', '255');", "RANGE 0 255"},
        {"unsigned: minus zero", "CheckIntegerValue('q', '-0', 'Q', '0', '255');", nullptr},
        {"unsigned: top", "CheckIntegerValue('q', '255', 'Q', '0', '255');", nullptr},
        {"unsigned: exponent above", "CheckIntegerValue('q', '1e3', 'Q', '0', '255');", "RANGE 0 255"},
        {"unsigned: huge exponent", "CheckIntegerValue('q', '1e999999999999', 'Q', '0', '255');", "RANGE 0 255"},
        {"unsigned: tiny exponent", "CheckIntegerValue('q', '1e-999999999999', 'Q', '0', '255');", nullptr},
        {"bigint unsigned: top", "CheckIntegerValue('q', '18446744073709551615', 'Q', '0', '18446744073709551615');", nullptr},
        {"bigint unsigned: above", "CheckIntegerValue('q', '18446744073709551616', 'Q', '0', '18446744073709551615');",
         "RANGE 0 18446744073709551615"},
        {"decimal: top", "CheckNumberValue('p', '99999999.994', 'P', '-99999999.99', '99999999.99', 2);", nullptr},
        {"decimal: rounds above", "CheckNumberValue('p', '99999999.995', 'P', '-99999999.99', '99999999.99', 2);",
         "RANGE -99999999.99 99999999.99"},
        {"decimal: too large", "CheckNumberValue('p', '100000000', 'P', '-99999999.99', '99999999.99', 2);",
         "RANGE -99999999.99 99999999.99"},
        {"decimal: bottom", "CheckNumberValue('p', '-99999999.99', 'P', '-99999999.99', '99999999.99', 2);", nullptr},
        {"decimal unsigned: a little below zero", "CheckNumberValue('p', '-0.001', 'P', '0', '999.99', 2);", "RANGE 0 999.99"},
        {"decimal unsigned: below zero in the 81st place", "CheckNumberValue('p', '-0.1e-80', 'P', '0', '999.99', 2);", "RANGE 0 999.99"},
        {"decimal unsigned: past the places the server reads", "CheckNumberValue('p', '-1e-82', 'P', '0', '999.99', 2);", nullptr},
        {"text: fits, counted unescaped", "CheckTextValue('t', addslashes('a\\\\\\'c'), 'T', 4);", nullptr},
        {"text: blanks beyond are cut", "CheckTextValue('t', 'abcd   ', 'T', 4);", nullptr},
        {"text: too long", "CheckTextValue('t', 'abcde', 'T', 4);", "LONG 4"},
        {"date: no date", "CheckDateValue('d', '', 'D');", nullptr},
        {"date: leap day", "CheckDateValue('d', '2024-02-29', 'D');", nullptr},
        {"date: impossible", "CheckDateValue('d', '2023-02-29', 'D');", "DATE"},
        {"date: zero year", "CheckDateValue('d', '0000-02-03', 'D');", "DATE"},
        // any other text is read by the server (cast() here answers as it would)
        {"date: a zero part as the server reads it",
         "$GLOBALS['rows'][\"select cast('2024--03' as datetime)\"] = array(array('2024-00-03 00:00:00')); CheckDateValue('d', '2024--03', 'D');", "DATE"},
        {"date: what the server cannot read is left to it",
         "$GLOBALS['rows'][\"select cast('-02-03' as datetime)\"] = array(array(null)); CheckDateValue('d', '-02-03', 'D');", nullptr},
        {"datetime: zero date", "$GLOBALS['rows'][\"select cast('0' as datetime)\"] = array(array('0000-00-00 00:00:00')); CheckDateTimeValue('d', '0', 'D');", "DATE"},
        {"datetime: zero day", "$GLOBALS['rows'][\"select cast('20240200' as datetime)\"] = array(array('2024-02-00 00:00:00')); CheckDateTimeValue('d', '20240200', 'D');", "DATE"},
        {"datetime: whole", "$GLOBALS['rows'][\"select cast('2024-2-3 4:05' as datetime)\"] = array(array('2024-02-03 04:05:00')); CheckDateTimeValue('d', '2024-2-3 4:05', 'D');", nullptr},
        {"time: left to the server", "CheckTimeValue('d', '25:61', 'D');", nullptr},
        {"unsigned: a negative fraction that rounds to 0", "CheckIntegerValue('q', '-0.4', 'Q', '0', '255');", nullptr},
        {"unsigned: a negative fraction that rounds to -1", "CheckIntegerValue('q', '-0.5', 'Q', '0', '255');", "RANGE 0 255"},
        {"number: white space the server skips", "CheckIntegerValue('q', \"\\t\\r\\n\\v\\f\\xA012\\t\\v\\f\\xA0 \", 'Q', '-128', '127');", nullptr},
        {"number: white space it does not", "CheckIntegerValue('q', \"\\x8512\", 'Q', '-128', '127');", "NAN"},
        {"double(10,2): rounds above as a double", "CheckFloatValue('p', '99999999.995', 'P', '-99999999.99', '99999999.99', 10, 2, 1.7976931348623157E+308);",
         "RANGE -99999999.99 99999999.99"},
        {"double(10,2): top", "CheckFloatValue('p', '99999999.994', 'P', '-99999999.99', '99999999.99', 10, 2, 1.7976931348623157E+308);", nullptr},
        {"float(7,2): the double below the half rounds down", "CheckFloatValue('p', '99999.995', 'P', '-99999.99', '99999.99', 7, 2, 3.4028234663852886E+38);", nullptr},
        {"float(10,0): a half rounds to even", "CheckFloatValue('p', '9999999999.5', 'P', '-9999999999', '9999999999', 10, 0, 3.4028234663852886E+38);", nullptr},
        {"float(10,0): above a half", "CheckFloatValue('p', '9999999999.6', 'P', '-9999999999', '9999999999', 10, 0, 3.4028234663852886E+38);",
         "RANGE -9999999999 9999999999"},
        {"float(50,2): the type's limit", "CheckFloatValue('p', '3.4028234663852886e38', 'P', '-L', 'L', 50, 2, 3.4028234663852886E+38);", nullptr},
        {"float(50,2): past the type's limit", "CheckFloatValue('p', '3.40282347e38', 'P', '-L', 'L', 50, 2, 3.4028234663852886E+38);", "RANGE -L L"},
        {"float: infinite", "CheckFloatValue('p', '1e400', 'P', '-L', 'L', 50, 2, 3.4028234663852886E+38);", "RANGE -L L"},
        {"float: text", "CheckFloatValue('p', '1e', 'P', '-L', 'L', 50, 2, 3.4028234663852886E+38);", "NAN"},
        {"float unsigned: minus zero", "CheckFloatValue('p', '-0.0', 'P', '0', '99999.99', 7, 2, 3.4028234663852886E+38);", nullptr},
        {"float unsigned: below zero though it rounds to 0", "CheckFloatValue('p', '-0.001', 'P', '0', '99999.99', 7, 2, 3.4028234663852886E+38);",
         "RANGE 0 99999.99"},
        {"text: white space beyond is cut", "CheckTextValue('t', \"abcd\\t\\r\\n\\v\\f\\xA0 \", 'T', 4);", nullptr},
        {"text: other control characters count", "CheckTextValue('t', \"abcd\\x85\", 'T', 4);", "LONG 4"},
        {"blob: blanks count", "CheckTextValue('t', 'abcd ', 'T', 4, true);", "LONG 4"},
        {"blob: fits", "CheckTextValue('t', 'abcd', 'T', 4, true);", nullptr},
        // a letter that the column stores as itself counts once; the
        // reference text that a latin1 column keeps counts whole
        {"text: letters stored as themselves", "CheckTextValue('t', compat_server_text(addslashes('&#321;&#128512;\\\\&#322;'), 'utf8mb4'), 'T', 4);", nullptr},
        {"text: one letter too many", "CheckTextValue('t', compat_server_text('&#321;&#20140;&#128512;&#322;x', 'utf8mb4'), 'T', 4);", "LONG 4"},
        {"text: references kept as text", "CheckTextValue('t', compat_server_text('&#321;', 'latin1'), 'T', 4);", "LONG 4"},
        {"text: a letter utf8mb3 lacks kept as text", "CheckTextValue('t', compat_server_text('&#128512;', 'utf8mb3'), 'T', 4);", "LONG 4"},
        {"text: a letter latin2 holds counts once, one it lacks as its reference", "CheckTextValue('t', compat_server_text(\"&#321;\\x80\", 'latin2'), 'T', 7);", "LONG 7"},
        {"text: a letter latin2 holds and the reference of one it lacks fit", "CheckTextValue('t', compat_server_text(\"&#321;\\x80\", 'latin2'), 'T', 8);", nullptr},
        // an ASCII character a set lacks counts as its reference, one it
        // holds once
        {"text: ASCII characters a set lacks as their references fit", "CheckTextValue('t', compat_server_text(addslashes('a@b [x] C:\\\\d'), 'sevenbit'), 'T', 28);", nullptr},
        {"text: ASCII characters a set lacks as their references, one too many", "CheckTextValue('t', compat_server_text(addslashes('a@b [x] C:\\\\d'), 'sevenbit'), 'T', 27);", "LONG 27"},
        {"text: ASCII characters a set holds count once", "CheckTextValue('t', compat_server_text(addslashes('a@b [x] C:\\\\d'), 'latin2'), 'T', 12);", nullptr},
        {"year: the zero year", "CheckYearValue('y', '0000', 'Y');", "RANGE 1901 2155"},
        {"year: rounds to the zero year", "CheckYearValue('y', '00.4', 'Y');", "RANGE 1901 2155"},
        {"year: 0 is 2000", "CheckYearValue('y', '0', 'Y');", nullptr},
        {"year: the rest is left to the server", "CheckYearValue('y', '1900', 'Y');", nullptr},
    };
    for (const auto &c : checks) {
        const char *caption = strstr(c.call, "'P'") ? "P" : strstr(c.call, "'T'") ? "T" : strstr(c.call, "'D'") ? "D" : strstr(c.call, "'Y'") ? "Y" : "Q";
        QTest::newRow(c.name)
            << QString::fromLatin1(c.call) + QStringLiteral(" echo 'taken';")
            << (c.refusal ? QStringLiteral("^<link [^>]*>\n\n<div class=Error>Error: '%1': %2</div>$")
                                .arg(QLatin1String(caption), QRegularExpression::escape(QLatin1String(c.refusal)))
                          : QStringLiteral("^taken$"))
            << QString();
    }
    // A text value is written for its column's character set, as the
    // server lists the table's columns (in any case of their names).
    const QString columns = QStringLiteral("$GLOBALS['rows'][\"select column_name, character_set_name from information_schema.columns "
                                           "where table_schema=database() and table_name='t'\"] = array(array('Name', 'utf8mb4'), "
                                           "array('code', 'latin1'), array('short', 'utf8mb3'), array('pl', 'latin2'), array('none', null), array('seven', 'sevenbit')); ");
    // A letter the column's set holds is the letter, in a value marked for a
    // utf8mb4 literal where a letter beyond the pages' code page is among
    // them; one it lacks is its reference; any other reference is text.
    QTest::newRow("column text: as the column's character set holds the letter")
        << columns + QStringLiteral("foreach(array(array('name', \"&#321;'\\\\&#322;\"), array('code', \"&#321;\\xF3\"), array('short', '&#321;&#128512;'), "
                                    "array('NAME', '&#233;&#39;&#x141;&#0321;&#55296;&#1114112;&#128;&#8364;&#129;&#65535;&#64976;'), "
                                    "array('pl', \"&#321;\\xF3d\\x80\\xF1&#1046;\"), array('pl', \"\\xF3d\\x80\"), array('pl', 'plain'), array('none', '&#321;'), array('seven', \"&#321;\\xD6' or 1=1 -- \")) as $v) "
                                    "echo show(ColumnText('t', $v[0], addslashes($v[1]))), '|';")
        << QStringLiteral(R"(^<00>utf8mb4<00><C5><81>\\'\\\\<C5><82>\|&#321;<F3>\|<00>utf8mb4<00><C5><81>&#128512;\|)"
                          R"(&#233;&#39;&#x141;&#0321;&#55296;&#1114112;&#128;&#8364;&#129;&#65535;&#64976;\|)"
                          R"(<00>latin2<00><A3><F3>d&#8364;&#241;&#1046;\|<F3>d&#8364;\|plain\|&#321;\|)"
                          R"(<00>utf8mb4<00><C5><81><C3><96>\\' or 1=1 -- \|$)")
        << QString();
    // An ASCII character that a set may lack is asked about as a letter, and
    // written as its reference where the set lacks it: a backslash of the
    // value, not the escaping's own. A Unicode set, and latin1, are not
    // asked about ASCII; a value without such a character is not looked at.
    QTest::newRow("column text: ASCII characters a set lacks")
        << columns + QStringLiteral("foreach(array(array('seven', \"a@b [x] C:\\\\dir O'N \\\"q\\\" \\\\' ?#$ ^`{|}~\\x7F\\x00\"), array('seven', \"\\xD6@\"), "
                                    "array('pl', 'C:\\\\d@'), array('name', '@\\\\'), array('code', '@\\\\')) as $v) "
                                    "echo show(ColumnText('t', $v[0], addslashes($v[1]))), '|'; echo statements();")
        << QStringLiteral(R"(^a&#64;b &#91;x&#93; C:&#92;dir O\\'N \\"q\\" &#92;\\' \?#\$ &#94;&#96;&#123;&#124;&#125;&#126;&#127;\\0\|)"
                          R"(<D6>&#64;\|C:\\\\d@\|@\\\\\|@\\\\\|)"
                          R"(select column_name, character_set_name from information_schema.columns where table_schema=database\(\) and table_name='t' ; )"
                          R"(select hex\(convert\(convert\(_utf8mb4 X'[0-9a-f]+' using sevenbit\) using utf8mb4\)\)[^;]*; )"
                          R"(select hex\(convert\(convert\(_utf8mb4 X'[0-9a-f]+' using latin2\) using utf8mb4\)\)[^;]*$)")
        << QString();
    QTest::newRow("column text: plain ASCII asks nothing")
        << columns + QStringLiteral("foreach(array('seven', 'pl', 'name', 'code') as $c) echo show(ColumnText('t', $c, addslashes(\"O'Neil \\\"x\\\" 5% a_b ?! #3 $5\"))), '|'; echo '[', statements(), ']';")
        << QStringLiteral(R"(^(O\\'Neil \\"x\\" 5% a_b \?! #3 \$5\|){4}\[\]$)")
        << QString();
    // A LIKE pattern for a set that lacks the backslash: the server escapes
    // with what it makes of the backslash there ("?"); the wildcards and
    // the characters the pattern escaped stay what they were.
    QTest::newRow("column text: a LIKE pattern where the set lacks the backslash")
        << QStringLiteral("foreach(array(array('sevenbit', true), array('sevenbit', false), array('latin2', true), array('utf8mb4', true)) as $c) "
                          "echo show(compat_server_text(addslashes('%a?b\\\\_c\\\\%\\\\\\\\d\\\\?@_\\'%'), $c[0], $c[1])), '|';")
        << QStringLiteral(R"(^%a\?\?b\?_c\?%&#92;d\?\?&#64;_\\'%\|%a\?b&#92;_c&#92;%&#92;&#92;d&#92;\?&#64;_\\'%\|)"
                          R"((%a\?b\\\\_c\\\\%\\\\\\\\d\\\\\?@_\\'%\|){2}$)")
        << QString();
    // A LIKE pattern for a set that holds the backslash in bytes of its own,
    // which the server's LIKE there does not take for the escape: written
    // with "?" for the escape, as for a set that lacks the backslash, and
    // closed with the ESCAPE clause that names it; the backslash it takes as
    // itself stays one. The server is asked about the set once.
    QTest::newRow("column text: a LIKE pattern where the set's backslash is no escape")
        << QStringLiteral("foreach(array(true, false, true) as $p) echo show(compat_server_text(addslashes('%a?b\\\\_c\\\\%\\\\\\\\d\\\\?@_\\'%'), 'doublebyte', $p)), '|'; "
                          "echo '[', count(preg_grep('/ using doublebyte/', $GLOBALS['log'])), ']';")
        << QStringLiteral(R"(^(%a\?\?b\?_c\?%\\\\d\?\?@_\\'%' escape '\?\|)%a\?b\\\\_c\\\\%\\\\\\\\d\\\\\?@_\\'%\|\1\[1\]$)")
        << QString();
    // Read back: the reference of an ASCII character the column's set
    // lacks is that character; other reference text is text.
    QTest::newRow("stored text: the reference of an ASCII character the set lacks")
        << QStringLiteral("$GLOBALS['rows'][\"select column_name, character_set_name from information_schema.columns where table_schema='db' and table_name='t'\"] = "
                          "array(array('seven', 'sevenbit'), array('name', 'utf8mb4'), array('pl', 'latin2')); "
                          "foreach(array('seven', 'name', 'pl') as $c) echo show(compat_stored_letters('a&#64;b &#92;&#91;&#127; &#65; &#63; &#0064; &#x40;', "
                          "(object)array('db' => 'db', 'orgtable' => 't', 'orgname' => $c))), '|'; echo statements();")
        << QStringLiteral(R"(^a@b \\\[<7F> &#65; &#63; &#0064; &#x40;\|(a&#64;b &#92;&#91;&#127; &#65; &#63; &#0064; &#x40;\|){2})"
                          R"(select column_name, character_set_name from information_schema.columns where table_schema='db' and table_name='t' ; )"
                          R"(select hex\(convert\(convert\(_utf8mb4 X'[0-9a-f]+' using sevenbit\) using utf8mb4\)\)[^;]*; )"
                          R"(select hex\(convert\(convert\(_utf8mb4 X'[0-9a-f]+' using latin2\) using utf8mb4\)\)[^;]*$)")
        << QString();
    // A value of any size keeps its size: the mark is one byte, the letters
    // their own, and the statement is not read again for them.
    QTest::newRow("column text: a value of megabytes")
        << QStringLiteral("$v = compat_server_text(addslashes(str_repeat(\"a'\", 1000000)) . '&#321;', 'utf8mb4'); "
                          "$s = compat_statement(\"insert into t (a, b) values ('$v', 'x')\"); "
                          "echo strlen($v), ' ', show(substr($s, 0, 42)), ' ', show(substr($s, -9));")
        << QStringLiteral(R"(^3000011 insert into t \(a, b\) values \( _utf8mb4'a\\' <C5><81>', 'x'\)$)")
        << QString();
    // A NUL that opens no quoted text is none of ours: the statement is not
    // sent as it stands.
    QTest::newRow("column text: a mark out of its place")
        << QStringLiteral("$v = compat_server_text('&#321;', 'utf8mb4'); echo '[', compat_statement(\"select '%$v%'\"), '] ', show(compat_statement(\"select '$v'\"));")
        << QStringLiteral(R"(^\[\] select  _utf8mb4'<C5><81>'$)")
        << QString();
    // A value the checks let pass and the server refuses: the field's own
    // message, found by the column the server names last; a value a key
    // holds already, by the columns of the key's index on the statement's
    // table.
    const QString index = QStringLiteral("$GLOBALS['rows'][\"select column_name from information_schema.statistics where table_schema=database() "
                                         "and table_name='t' and index_name='%1' order by seq_in_index\"] = array(array('%2')); ");
    const QString checked = QStringLiteral("CheckIntegerValue('q', '', 'Q', '-128', '127'); CheckDateTimeValue('d', '', 'D'); "
                                           "CheckTextValue('t', '', 'T', 4); CheckTimeValue('h', '', 'H'); ")
        + index.arg(QStringLiteral("PRIMARY"), QStringLiteral("q")) + index.arg(QStringLiteral("tag"), QStringLiteral("t"))
        + index.arg(QStringLiteral("other"), QStringLiteral("x"));
    const QString refused = QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: '%1': %2</div>$)");
    // the server's count of the bytes of the text 't' and of its column
    const QString bytes = QStringLiteral("$GLOBALS['rows'][\"select character_set_name, character_octet_length from information_schema.columns where table_schema=database() "
                                         "and table_name='t' and column_name='t'\"] = array(array('utf8mb4', '4')); "
                                         "$GLOBALS['rows'][\"select octet_length(convert('' using utf8mb4))\"] = array(array('5')); ");
    const struct {
        const char *name;
        int number;
        const char *message;
        QString pattern;
    } stored[] = {
        {"out of range", 1264, "Out of range value for column 'q' at row 1", refused.arg(QLatin1String("Q")).arg(QStringLiteral("RANGE -128 127"))},
        {"truncated number", 1265, "Data truncated for column 'q' at row 1", refused.arg(QLatin1String("Q")).arg(QStringLiteral("NAN"))},
        {"no datetime, the value naming another field", 1292,
         "Incorrect datetime value: 'q' for column `db`.`t`.`d` at row 1", refused.arg(QLatin1String("D")).arg(QStringLiteral("DATE"))},
        {"no time", 1292, "Incorrect time value: '25:00' for column `db`.`t`.`h` at row 1", refused.arg(QLatin1String("H")).arg(QStringLiteral("TIME"))},
        {"too long", 1406, "Data too long for column 't' at row 1", refused.arg(QLatin1String("T")).arg(QStringLiteral("LONG 4"))},
        {"a character a text column cannot store", 1366, "Incorrect string value: '\\\\x40b' for column `db`.`t`.`t` at row 1",
         refused.arg(QLatin1String("T")).arg(QStringLiteral("CHAR"))},
        {"a text too long for its column's bytes, refused as a character", 1366, "Incorrect string value: '\\\\xC5\\\\x81' for column `db`.`t`.`t` at row 1",
         refused.arg(QLatin1String("T")).arg(QStringLiteral("LONG 4"))},
        {"no number, refused with the same number", 1366, "Incorrect integer value: 'x' for column `db`.`t`.`q` at row 1",
         refused.arg(QLatin1String("Q")).arg(QStringLiteral("NAN"))},
        {"a taken primary key", 1062, "Duplicate entry 'it's' for key 'PRIMARY'", refused.arg(QLatin1String("Q")).arg(QStringLiteral("TAKEN"))},
        {"a taken unique value, the key named as MySQL 8 names it", 1062, "Duplicate entry 'q' for key 't.tag'",
         refused.arg(QLatin1String("T")).arg(QStringLiteral("TAKEN"))},
        {"a taken value of a column without a check keeps the error box", 1062, "Duplicate entry 'q' for key 'other'",
         QStringLiteral(R"(^.*SQL error:.*Duplicate entry &#0?39;q&#0?39; for key &#0?39;other&#0?39;</div>.*$)")},
        {"a taken value of a key the table lacks keeps the error box", 1062, "Duplicate entry 'q' for key 'gone'",
         QStringLiteral(R"(^.*SQL error:.*Duplicate entry.*$)")},
        {"another error keeps the error box", 1054, "Unknown column 'q' in 'field list'", QStringLiteral(R"(^.*SQL error:.*Unknown column.*$)")},
        {"a column without a check keeps the error box", 1264, "Out of range value for column 'x' at row 1",
         QStringLiteral(R"(^.*SQL error:.*Out of range.*$)")},
    };
    for (const auto &c : stored)
        QTest::newRow(QByteArray("server refuses: ") + c.name)
            << checked + (strstr(c.name, "bytes") ? bytes : QString()) + QStringLiteral("$GLOBALS['errno'] = %1; $GLOBALS['error'] = \"%2\"; sql('insert into t (q) values (1)'); echo 'stored';")
                             .arg(c.number).arg(QString::fromLatin1(c.message))
            << c.pattern << QString();
    // However a request ends before its record is stored, the upload folder
    // is as it found it: mine.gif, the record's own file, holds "old"; the
    // posted file holds "data". The folder is shown once the request ended.
    const QString folder = QStringLiteral("@mkdir(getenv('IMAGES')); file_put_contents(getenv('IMAGES') . '/mine.gif', 'old'); ");
    const QString shown = QStringLiteral("register_shutdown_function(function () { echo '|', implode(',', array_diff(scandir(getenv('IMAGES')), "
                                         "array('.', '..'))), '|', file_get_contents(getenv('IMAGES') . '/mine.gif'); }); ");
    const QString sent = folder + file.arg(QStringLiteral("'%1'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("''"))
        + QStringLiteral("PrepareUploadedFile('f', 1000, 'gif', true, 'mine.gif'); ") + shown + checked;
    const QString tooLong = QStringLiteral("$GLOBALS['errno'] = 1406; $GLOBALS['error'] = \"Data too long for column 't' at row 1\"; sql('update t set t=1');");
    const QString takenTag = QStringLiteral("$GLOBALS['errno'] = 1062; $GLOBALS['error'] = \"Duplicate entry 'q' for key 'tag'\"; sql('update t set t=1');");
    // a second upload field's file, of a type it does not take
    const QString secondFile = QStringLiteral("$HTTP_POST_FILES['g'] = array('name' => 'x.php', 'tmp_name' => getenv('UPLOAD'), 'size' => 10, "
                                              "'error' => 0); PrepareUploadedFile('g', 1000, 'gif');");
    const QString untouched = QStringLiteral(R"(\|mine\.gif\|old$)");
    QTest::newRow("upload, server refuses a value: a new file goes")
        << sent.arg(QStringLiteral("new.gif")) + tooLong << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: 'T': LONG 4</div>)") + untouched
        << QString();
    QTest::newRow("upload, server refuses a value: the file it replaced comes back")
        << sent.arg(QStringLiteral("mine.gif")) + tooLong << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: 'T': LONG 4</div>)") + untouched
        << QString();
    QTest::newRow("upload, a taken value: the file it replaced comes back")
        << sent.arg(QStringLiteral("mine.gif")) + takenTag << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: 'T': TAKEN</div>)") + untouched
        << QString();
    QTest::newRow("upload, the SQL error box: the file it replaced comes back")
        << sent.arg(QStringLiteral("mine.gif")) + QStringLiteral("sql('update t set t=1');") << QStringLiteral(R"(^.*SQL error:.*</a>)") + untouched
        << QString();
    QTest::newRow("upload, a second file refused: the file it replaced comes back")
        << sent.arg(QStringLiteral("mine.gif")) + secondFile
        << QStringLiteral(R"(^<link [^>]*><div class=Error>Error: This file type is not allowed\. .*</div>)") + untouched << QString();
    QTest::newRow("upload, the record script ends the request: the file it replaced comes back")
        << sent.arg(QStringLiteral("mine.gif")) + QStringLiteral("echo 'required'; exit;") << QStringLiteral(R"(^required)") + untouched
        << QString();
    QTest::newRow("upload, the record stored: the new content stays, nothing is left aside")
        << sent.arg(QStringLiteral("mine.gif")) + QStringLiteral("KeepUploadedFiles(); echo 'stored';") << QStringLiteral(R"(^stored\|mine\.gif\|data$)")
        << QString();
    QTest::newRow("upload, the record stored: a new file stays beside the record's")
        << sent.arg(QStringLiteral("new.gif")) + QStringLiteral("KeepUploadedFiles(); echo 'stored';") << QStringLiteral(R"(^stored\|mine\.gif,new\.gif\|old$)")
        << QString();
    // Many requests at once. A new name is new in the folder when its file
    // is made: here a clock that gives one moment twice, as it does to two
    // requests at once, and a file another request stored under its name.
    const QString clock = QStringLiteral(
        "@mkdir(getenv('IMAGES')); file_put_contents(getenv('IMAGES') . '/5_100.jpg', 'theirs'); "
        "preg_match('/\\nfunction PrepareUploadedFile\\(.*?\\n}\\r?\\n/s', file_get_contents(__FILE__), $m); "
        "file_put_contents(getenv('IMAGES') . '/../clock.php', '<?php namespace clock; function microtime() { "
        "static $t = array(\"0.5 100\", \"0.5 100\", \"0.6 100\"); return array_shift($t); }' . $m[0]); "
        "include getenv('IMAGES') . '/../clock.php'; ")
        + file.arg(QStringLiteral("'photo.jpg'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("''"))
        + QStringLiteral("echo \\clock\\PrepareUploadedFile('f', 1000); "
                         "register_shutdown_function(function () { echo '|', implode(',', array_diff(scandir(getenv('IMAGES')), "
                         "array('.', '..'))), '|', file_get_contents(getenv('IMAGES') . '/5_100.jpg'); }); ");
    QTest::newRow("new name taken: the next one, and the other file stays")
        << clock + QStringLiteral("KeepUploadedFiles();") << QStringLiteral(R"(^6_100\.jpg\|5_100\.jpg,6_100\.jpg\|theirs$)") << QString();
    QTest::newRow("new name taken, the request refused: only its own file goes")
        << clock + QStringLiteral("exit;") << QStringLiteral(R"(^6_100\.jpg\|5_100\.jpg\|theirs$)") << QString();
    // A kept name, and a stored name that a request replaces or removes, is
    // locked with the database server's named lock of that name, all of a
    // request's names at once in one order (the order of their texts), and
    // given back once its files are kept; a new name needs none. What a
    // request reads before its locks it reads again under them.
    const QString second = QStringLiteral("$HTTP_POST_FILES['g'] = array('name' => 'a.jpg', 'tmp_name' => '', 'size' => 10, 'error' => 0); ");
    const QString record = QStringLiteral("$GLOBALS['rows'][\"select hex(weight_string(rtrim(id))), p, q, hex(p), hex(q) from t where id='5'\"] = array(array('5', 'z.gif', NULL, '7A2E676966', NULL)); ");
    const QString log = QStringLiteral(" echo '|', statements();");
    QTest::newRow("kept names: all locked at once in order, given back once the files are kept")
        << plain + second + QStringLiteral("LockUploadNames(array('f', 'g')); echo PrepareUploadedFile('f', 1000, 'jpg', true, '');") + log
               + QStringLiteral(" KeepUploadedFiles();") + log
        << QStringLiteral(R"(^my_photo_x_\.jpg\|select lock file images/a\.jpg, lock file images/my_photo_x_\.jpg\|)"
                          R"(select lock file images/a\.jpg, lock file images/my_photo_x_\.jpg ; do free file images/a\.jpg, free file images/my_photo_x_\.jpg$)")
        << QStringLiteral("my_photo_x_.jpg");
    QTest::newRow("new name: no lock")
        << plain + QStringLiteral("LockUploadNames(array()); PrepareUploadedFile('f', 1000); KeepUploadedFiles(); echo 'stored';") + log
        << QStringLiteral(R"(^stored\|$)") << QString();
    // a field that brought no file, and one the request lacks: no lock, and
    // no read of a request value that is not there
    QTest::newRow("kept names of fields that brought no file: none")
        << file.arg(QStringLiteral("''"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("''"))
               + QStringLiteral("error_reporting(E_ALL); set_error_handler(function ($n, $m) { if (error_reporting() & $n) echo \"[$m]\"; }); LockUploadNames(array('f', 'g'), 't', 'id', '5', array('f', 'g')); "
                                "echo PrepareUploadedFile('f', 1000, 'jpg', true); KeepUploadedFiles(); echo 'none';") + log
        << QStringLiteral(R"(^none\|$)") << QString();
    QTest::newRow("a kept name stored without a lock of its own asks for no request value that is not there")
        << plain + QStringLiteral("error_reporting(E_ALL); set_error_handler(function ($n, $m) { if (error_reporting() & $n) echo \"[$m]\"; }); echo PrepareUploadedFile('f', 1000, 'jpg', true); KeepUploadedFiles();")
        << QStringLiteral(R"(^my_photo_x_\.jpg$)") << QStringLiteral("my_photo_x_.jpg");
    QTest::newRow("stored names: read, locked, read again under the locks")
        << record + QStringLiteral("$HTTP_POST_VARS = array('p_remove' => '1'); $HTTP_POST_FILES['q'] = array('name' => 'n.gif', 'tmp_name' => '', 'size' => 1, 'error' => 0); "
                                   "echo http_build_query(LockUploadNames(array('q'), 't', 'id', '5', array('p', 'q', 'r')));") + log
        << QStringLiteral(R"(^p=z\.gif&q=&r=\|select hex\(weight_string\(rtrim\(id\)\)\), p, q, hex\(p\), hex\(q\) from t where id='5' ; select lock file images/n\.gif, lock file images/z\.gif, )"
                          R"(lock no file in t\.q of 5 ; select hex\(weight_string\(rtrim\(id\)\)\), p, q, hex\(p\), hex\(q\) from t where id='5'$)")
        << QString();
    QTest::newRow("stored names of a deleted record: all of them, whatever the request brings")
        << record + QStringLiteral("LockUploadNames(array(), 't', 'id', '5', array('p', 'q'), true); echo 'locked';") + log
        << QStringLiteral(R"(^locked\|select hex\(weight_string\(rtrim\(id\)\)\), p, q, hex\(p\), hex\(q\) from t where id='5' ; select lock file images/z\.gif, lock no file in t\.q of 5 ; )"
                          R"(select hex\(weight_string\(rtrim\(id\)\)\), p, q, hex\(p\), hex\(q\) from t where id='5'$)")
        << QString();
    QTest::newRow("stored names of a record that is not there: none")
        << QStringLiteral("$GLOBALS['rows'][\"select hex(weight_string(rtrim(id))), p, q, hex(p), hex(q) from t where id='5'\"] = array(); echo http_build_query(LockUploadNames(array(), 't', 'id', '5', array('p', 'q'), true));") + log
        << QStringLiteral(R"(^p=&q=\|select hex\(weight_string\(rtrim\(id\)\)\), p, q, hex\(p\), hex\(q\) from t where id='5'$)") << QString();
    QTest::newRow("stored name changed before its lock: the names given back, the new ones taken")
        << QStringLiteral("$GLOBALS['answers'][\"select hex(weight_string(rtrim(id))), p, hex(p) from t where id='5'\"] = array(array(array('5', 'z.gif', '7A2E676966')), array(array('5', \"it's.gif\", '69742773'))); "
                          "echo http_build_query(LockUploadNames(array(), 't', 'id', '5', array('p'), true));") + log
        << QStringLiteral(R"(^p=it%27s\.gif\|select hex\(weight_string\(rtrim\(id\)\)\), p, hex\(p\) from t where id='5' ; select lock file images/z\.gif ; select hex\(weight_string\(rtrim\(id\)\)\), p, hex\(p\) from t where id='5' ; )"
                          R"(do free file images/z\.gif ; select lock file images/it\\'s\.gif ; select hex\(weight_string\(rtrim\(id\)\)\), p, hex\(p\) from t where id='5'$)")
        << QString();
    QTest::newRow("a lock not granted: the server is busy, nothing is stored")
        << QStringLiteral("$GLOBALS['grant'] = '0'; @mkdir(getenv('IMAGES')); ") + plain
               + QStringLiteral("register_shutdown_function(function () { echo '|', implode(',', array_diff(scandir(getenv('IMAGES')), array('.', '..'))); }); "
                                "LockUploadNames(array('f')); PrepareUploadedFile('f', 1000, 'jpg', true); echo 'stored';")
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|$)") << QString();
    // The statement of the request changes the record whose names it read,
    // with those names: not one that took its key since, and none when there
    // was no record.
    const QString condition = QStringLiteral(" echo '|', LockedRecord();");
    QTest::newRow("the record read: its names, as they were read, in the statement")
        << record + QStringLiteral("LockUploadNames(array(), 't', 'id', '5', array('p', 'q'), true);") + condition
        << QStringLiteral(R"(^\| and hex\(p\)='7A2E676966' and q is null$)") << QString();
    QTest::newRow("no record read: a record that takes its key later is not it")
        << QStringLiteral("$GLOBALS['rows'][\"select hex(weight_string(rtrim(id))), p, q, hex(p), hex(q) from t where id='5'\"] = array(); "
                          "LockUploadNames(array(), 't', 'id', '5', array('p', 'q'), true);") + condition
        << QStringLiteral(R"(^\| and 0$)") << QString();
    QTest::newRow("an update whose record was not there when its names were read: gone, though the server tells nothing")
        << QStringLiteral("$GLOBALS['rows'][\"select hex(weight_string(rtrim(id))), p, hex(p) from t where id='5'\"] = array(); $HTTP_POST_VARS = array('p_remove' => '1'); "
                          "LockUploadNames(array(), 't', 'id', '5', array('p')); $GLOBALS['info'] = false; RefuseDeletedRecord(); echo 'stored';")
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: GONE</div>$)") << QString();
    QTest::newRow("no stored name touched: the key alone")
        << record + QStringLiteral("LockUploadNames(array(), 't', 'id', '5', array('p', 'q'));") + condition + log
        << QStringLiteral(R"(^\|\|$)") << QString();
    // A statement of locks that fails has taken some of them: it gives them
    // back before it runs again after a deadlock, or before the request is
    // refused, so that none stays held.
    const QString lockFails = QStringLiteral("@mkdir(getenv('IMAGES')); $GLOBALS['fails'][\"select get_lock(\" . UploadLockName('file ' . $Translation['ImageFolder'] . 'my_photo_x_.jpg') . \", 60)\"] = array(%1); ")
        + plain + QStringLiteral("register_shutdown_function(function () { echo '|', statements(); }); LockUploadNames(array('f')); echo 'locked';");
    const QString lockTaken = QStringLiteral("select lock file images/my_photo_x_\\.jpg");
    const QString lockGiven = QStringLiteral(" ; do free file images/my_photo_x_\\.jpg");
    QTest::newRow("a statement of locks sent before any other: the connection opened, nothing to give back")
        << lockFails.arg(QStringLiteral("0")) << QStringLiteral("^locked\\|") + lockTaken + QStringLiteral(" ; ") + lockTaken + QStringLiteral("$") << QString();
    QTest::newRow("a statement of locks that loses a deadlock: what it took given back, then run again")
        << lockFails.arg(QStringLiteral("1213")) << QStringLiteral("^locked\\|") + lockTaken + lockGiven + QStringLiteral(" ; ") + lockTaken + QStringLiteral("$") << QString();
    QTest::newRow("a statement of locks that loses deadlocks again and again: given back each time, busy")
        << lockFails.arg(QStringLiteral("1213, 1213, 1213, 1213"))
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)") + (lockTaken + lockGiven + QStringLiteral(" ; ")).repeated(3) + lockTaken + lockGiven + QStringLiteral("$")
        << QString();
    QTest::newRow("a statement of locks that is killed or times out: what it took given back, busy")
        << lockFails.arg(QStringLiteral("1317")) << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)") + lockTaken + lockGiven + QStringLiteral("$")
        << QString();
    QTest::newRow("a lock not granted: the others given back, busy")
        << QStringLiteral("$GLOBALS['grant'] = '0'; ") + lockFails.arg(QString())
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)") + lockTaken + lockGiven + QStringLiteral("$") << QString();
    // The connection lost during record work, and the request's locks with
    // it. mine.gif is the record's own file ("old"), which the request
    // replaces under its kept name ("data" waiting beside it); it also
    // brings a file under a new name ("new"). Shown once the request ended:
    // the folder (the waiting file as .waiting, the new name as N) and the
    // statements.
    const QString lostFixture = QStringLiteral(
        "@mkdir(getenv('IMAGES')); file_put_contents(getenv('IMAGES') . '/mine.gif', 'old'); file_put_contents(getenv('IMAGES') . '/../g.tmp', 'new'); "
        "$HTTP_POST_FILES['f'] = array('name' => '%1', 'tmp_name' => getenv('UPLOAD'), 'size' => 10, 'error' => 0); "
        "$HTTP_POST_FILES['g'] = array('name' => 'g.gif', 'tmp_name' => getenv('IMAGES') . '/../g.tmp', 'size' => 10, 'error' => 0); "
        "LockUploadNames(array('f')); PrepareUploadedFile('f', 1000, 'gif', true, 'mine.gif'); $n = PrepareUploadedFile('g', 1000, 'gif'); "
        "register_shutdown_function(function () { $d = getenv('IMAGES'); $files = array(); "
        "    foreach (array_diff(scandir($d), array('.', '..')) as $f) $files[] = ($f[0] == '.' ? '.waiting' : (strspn($f, '0123456789', 0, 1) ? 'N' : $f)) . '=' . file_get_contents(\"$d/$f\"); "
        "    sort($files); echo '|', implode(',', $files), '|', preg_replace('/[0-9]+_[0-9]+\\.gif/', 'N', statements()); }); "
        "$q = \"update t set t='1', f='%1', g='$n' where id='5'\"; $named = \"select count(*) from t r where r.g<=>'$n'\"; %2 "
        "sql($q); KeepUploadedFiles(); echo 'stored';");
    const QString lostStatement = QStringLiteral("$GLOBALS['fails'][$q] = array(2013); ");
    const QString update = QStringLiteral(R"(update t set t='1', f='mine\.gif', g='N' where id='5')");
    const QString relocked = QStringLiteral(R"( ; select lock file images/mine\.gif ; select count\(\*\) from t r where r\.g<=>'N')");
    QTest::newRow("connection lost, the statement stored: a record names its new file; the waiting file takes its place under the locks taken again")
        << lostFixture.arg(QStringLiteral("mine.gif"), lostStatement + QStringLiteral("$GLOBALS['rows'][$named] = array(array('1'));"))
        << QStringLiteral(R"(^stored\|N=new,mine\.gif=data\|select lock file images/mine\.gif ; )") + update + relocked
               + QStringLiteral(R"( ; do 0 ; do free file images/mine\.gif$)")
        << QString();
    QTest::newRow("connection lost, the statement stored: its new file replaced since by another request")
        << lostFixture.arg(QStringLiteral("mine.gif"), lostStatement + QStringLiteral("$GLOBALS['rows'][$named] = array(array('0')); "
                                                                                      "file_put_contents(getenv('IMAGES') . '/../o.tmp', 'theirs'); rename(getenv('IMAGES') . '/../o.tmp', getenv('IMAGES') . '/' . $n);"))
        << QStringLiteral(R"(^stored\|N=theirs,mine\.gif=data\|)")
        << QString();
    QTest::newRow("connection lost, the statement not stored: told so; what it made goes, what it replaced was not touched")
        << lostFixture.arg(QStringLiteral("mine.gif"), lostStatement + QStringLiteral("$GLOBALS['rows'][$named] = array(array('0'));"))
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: LOST</div>\|mine\.gif=old\|select lock file images/mine\.gif ; )") + update + relocked + QStringLiteral("$")
        << QString();
    QTest::newRow("connection lost and the server gone: not known; every file stays")
        << lostFixture.arg(QStringLiteral("mine.gif"), lostStatement + QStringLiteral("$GLOBALS['downOn'] = $q;"))
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: UNKNOWN</div>\|\.waiting=data,N=new,mine\.gif=old\|select lock file images/mine\.gif ; )") + update + QStringLiteral("$")
        << QString();
    QTest::newRow("connection lost before the statement: nothing stored; a new kept name goes under its lock taken again")
        << lostFixture.arg(QStringLiteral("kept.gif"), QStringLiteral("$GLOBALS['fails']['select 1'] = array(2006); $GLOBALS['fails']['do 0'] = array(2006); sql('select 1');"))
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: LOST</div>\|mine\.gif=old\|select lock file images/kept\.gif ; select 1 ; do 0 ; select lock file images/kept\.gif$)")
        << QString();
    QTest::newRow("the record stored: a waiting file whose place another request filled since stays out of it")
        << lostFixture.arg(QStringLiteral("mine.gif"), QStringLiteral("$GLOBALS['rows'][$q] = array(); "
                                                                      "file_put_contents(getenv('IMAGES') . '/../o.tmp', 'theirs'); rename(getenv('IMAGES') . '/../o.tmp', getenv('IMAGES') . '/mine.gif');"))
        << QStringLiteral(R"(^stored\|N=new,mine\.gif=theirs\|select lock file images/mine\.gif ; )") + update + QStringLiteral(R"( ; do 0 ; do free file images/mine\.gif$)")
        << QString();
    QTest::newRow("a value refused, the connection lost before its field is looked up: asked again, the field's message")
        << checked + QStringLiteral("$GLOBALS['errno'] = 1062; $GLOBALS['error'] = \"Duplicate entry 'q' for key 'tag'\"; "
                                    "$GLOBALS['fails'][\"select column_name from information_schema.statistics where table_schema=database() and table_name='t' and index_name='tag' order by seq_in_index\"] = array(2013); "
                                    "sql(\"insert into t (t) values ('q')\"); echo 'stored';")
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: 'T': TAKEN</div>$)") << QString();
    // What the rows tell of a statement whose answer was lost, where the
    // request made no file for it: an insert's and an update's values as the
    // server writes them, compared byte for byte; a delete's record and the
    // files it read gone.
    const QString told = QStringLiteral(" echo '|', var_export(RecordStored(%1), true), '|', statements();");
    const QString written = QStringLiteral(R"(drop temporary table if exists record_written ; create temporary table record_written select %1 from t limit 0 ; insert into record_written \(%1\) values \(%2\) ; )");
    const QString aiColumn = QStringLiteral("select column_name from information_schema.columns where table_schema=database() and table_name='t' and extra like '%auto_increment%'");
    QTest::newRow("lost answer of an insert: its values found, the key given as the insert's")
        << QStringLiteral("$GLOBALS['rows'][\"%1\"] = array(array('id')); $GLOBALS['rows'][\"select max(r.id) from t r, record_written w where 1 and binary r.a <=> binary w.a and binary r.b <=> binary w.b\"] = array(array('7')); "
                          "$GLOBALS['rows'][\"update t set id=last_insert_id(id) where id='7'\"] = array();").arg(aiColumn)
               + told.arg(QStringLiteral("\"insert into t (a, b) values ('x, \\\\'y\\\\'', NULL)\""))
        << QStringLiteral(R"(^\|true\|)") + QRegularExpression::escape(aiColumn) + QStringLiteral(" ; ")
               + written.arg(QStringLiteral("a, b"), QStringLiteral(R"('x, \\'y\\'', NULL)"))
               + QStringLiteral(R"(select max\(r\.id\) from t r, record_written w where 1 and binary r\.a <=> binary w\.a and binary r\.b <=> binary w\.b ; update t set id=last_insert_id\(id\) where id='7'$)")
        << QString();
    QTest::newRow("lost answer of an insert: values not found, not stored")
        << QStringLiteral("$GLOBALS['rows'][\"%1\"] = array(); $GLOBALS['rows'][\"select count(*) from t r, record_written w where 1 and binary r.a <=> binary w.a\"] = array(array('0'));").arg(aiColumn)
               + told.arg(QStringLiteral("\"insert into t (a) values ('x')\""))
        << QStringLiteral(R"(^\|false\|)") << QString();
    QTest::newRow("lost answer of an update: the values it wrote, in the record of its key")
        << QStringLiteral("$GLOBALS['rows'][\"select count(*) from t r, record_written w where r.id='5' and binary r.a <=> binary w.a and binary r.c <=> binary w.c\"] = array(array('1'));")
               + told.arg(QStringLiteral("\"update t set a='1, b=2 where', b=b, c=NULL where id='5' and hex(p)='7A'\""))
        << QStringLiteral(R"(^\|true\|)") + written.arg(QStringLiteral("a, c"), QStringLiteral("'1, b=2 where', NULL")) + QStringLiteral(R"(select count\(\*\) from t r, record_written w where r\.id='5' and .*$)")
        << QString();
    QTest::newRow("lost answer of an update that gives the record another key: found by its values")
        << QStringLiteral("$GLOBALS['rows'][\"select count(*) from t r, record_written w where 1 and binary r.code <=> binary w.code\"] = array(array('1'));")
               + told.arg(QStringLiteral("\"update t set code='P2' where code='P1'\""))
        << QStringLiteral(R"(^\|true\|)") << QString();
    QTest::newRow("lost answer of a delete: the record and the files it read gone")
        << QStringLiteral("$UploadRecord = \" and hex(p)='7A' and q is null\"; $GLOBALS['rows'][\"select count(*) from t where (id='5' and hex(p)='7A' and q is null) or hex(p)='7A'\"] = array(array('0'));")
               + told.arg(QStringLiteral("\"delete from t where id='5' and hex(p)='7A' and q is null\""))
        << QStringLiteral(R"(^\|\\?ArrayIterator::__set_state.*\|select count)") << QString();
    QTest::newRow("lost answer of a delete: a file it read still named, not stored")
        << QStringLiteral("$UploadRecord = \" and hex(p)='7A'\"; $GLOBALS['rows'][\"select count(*) from t where (id='5' and hex(p)='7A') or hex(p)='7A'\"] = array(array('1'));")
               + told.arg(QStringLiteral("\"delete from t where id='5' and hex(p)='7A'\""))
        << QStringLiteral(R"(^\|false\|)") << QString();
    QTest::newRow("a statement it cannot read: not known")
        << told.arg(QStringLiteral("\"replace into t values (1)\"")) << QStringLiteral(R"(^\|NULL\|$)") << QString();
    // A statement that the server undid to end a deadlock runs again; still
    // refused, or refused after waiting for a lock, it ends on the message
    // that the server is busy, without the statement.
    const QString statement = QStringLiteral("insert into t (q) values (1)");
    const QString fails = QStringLiteral("$GLOBALS['rows']['%1'] = array(); $GLOBALS['fails']['%1'] = array(%2); "
                                         "register_shutdown_function(function () { echo '|', $GLOBALS['runs']['%1']; }); "
                                         "sql('%1'); echo 'stored';");
    const QString busy = QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)");
    QTest::newRow("a deadlock: the statement runs again")
        << fails.arg(statement, QStringLiteral("1213, 1213")) << QStringLiteral(R"(^stored\|3$)") << QString();
    QTest::newRow("a deadlock again and again: busy")
        << fails.arg(statement, QStringLiteral("1213, 1213, 1213, 1213")) << busy + QStringLiteral("4$") << QString();
    QTest::newRow("a lock wait timeout: busy at once")
        << fails.arg(statement, QStringLiteral("1205")) << busy + QStringLiteral("1$") << QString();
    QTest::newRow("another error is not run again")
        << fails.arg(statement, QStringLiteral("1064")) << QStringLiteral(R"(^.*SQL error:.*refused</div>.*\|1$)") << QString();
    // An update's statement that matched no record: the record is gone.
    const struct {
        const char *name;
        const char *info; // what the server tells of the statement
        bool refused;
    } updates[] = {
        {"update of no record: refused", "'Rows matched: 0  Changed: 0  Warnings: 0'", true},
        {"update of a record with its own values: stored", "'Rows matched: 1  Changed: 0  Warnings: 0'", false},
        {"update of ten records: stored", "'Rows matched: 10  Changed: 10  Warnings: 0'", false},
        {"nothing told: stored", "false", false},
    };
    for (const auto &u : updates)
        QTest::newRow(u.name) << QStringLiteral("$GLOBALS['info'] = %1; RefuseDeletedRecord(); echo 'stored';").arg(QLatin1String(u.info))
                              << (u.refused ? QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: GONE</div>$)") : QStringLiteral("^stored$"))
                              << QString();
    QTest::newRow("menu")
        << QStringLiteral("echo NavMenus();")
        << QStringLiteral("^<select name=nav_menu .*<option value='items_view\\.php\\?t=[0-9]+' class=SelectedOption>Items</option></select>$")
        << QString();
}

void TestLibScript::functions()
{
    QFETCH(QString, code);
    QFETCH(QString, pattern);
    QFETCH(QString, stored);
    const QString php = QStringLiteral(PHP_EXECUTABLE);
    if (php.isEmpty())
        QSKIP("no PHP interpreter");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString images = dir.path() + QStringLiteral("/images");
    const QString upload = dir.path() + QStringLiteral("/upload.tmp");
    {
        QFile f(upload);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    const QString script = dir.path() + QStringLiteral("/run.php");
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stubs);
        f.write(m_compatText.toLatin1());
        // as on a connection whose results come as utf8mb4
        f.write("$compat =& compat_text_state(); $compat['sent'] = true;\n");
        f.write(m_functions.toLatin1());
        f.write(code.toLatin1());
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("IMAGES"), images);
    env.insert(QStringLiteral("UPLOAD"), upload);
    p.setProcessEnvironment(env);
    p.start(php, {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("error_reporting=E_ALL & ~E_NOTICE & ~E_WARNING & ~E_DEPRECATED"), script});
    QVERIFY(p.waitForFinished(30000));
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(out).hasMatch(),
             qPrintable(QStringLiteral("output: ") + out + QString::fromLatin1(p.readAllStandardError())));
    if (!stored.isEmpty()) {
        QVERIFY(QFile::exists(images + u'/' + stored));
        QVERIFY(!QFile::exists(upload));
    }
}

QTEST_GUILESS_MAIN(TestLibScript)
#include "tst_libscript.moc"
