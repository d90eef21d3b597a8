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

// The minimal project with files: its table with two upload fields, a table
// without any, and another with one, whose records name files of the upload
// folder.
DBPtr uploadsProject()
{
    DBPtr db = minimalProject();
    MyTable &items = *db->Tables.Item(1);
    for (const QString &name : {QStringLiteral("pic"), QStringLiteral("doc")})
        items.Fields.Add({.Name = name, .Caption = name, .pDataType = Dt::VarChar, .pLength = 50})->pAllowImageUpload = true;
    for (const QString &name : {QStringLiteral("tags"), QStringLiteral("notes")}) {
        MyTable &t = *db->Tables.Add(name.at(0).toUpper() + name.mid(1), name);
        t.Fields.Add({.Name = QStringLiteral("id"), .Caption = QStringLiteral("ID"), .pPrimaryKey = true,
                      .pDataType = Dt::Int, .pLength = 11, .pNotNull = true, .pAutoIncrement = true});
        t.Fields.Add({.Name = QStringLiteral("body"), .Caption = QStringLiteral("Body"), .pDataType = Dt::VarChar, .pLength = 50});
    }
    db->Tables.Item(3)->Fields.Add({.Name = QStringLiteral("att"), .Caption = QStringLiteral("Att"), .pDataType = Dt::VarChar, .pLength = 50})
        ->pAllowImageUpload = true;
    return db;
}

// The interpreter's stand-ins for what PHP 8 no longer has, and a failing
// query, so that the functions of lib.php run on their own. A statement
// fails first with the error numbers listed for it in $GLOBALS['fails'] (or
// for a pattern it matches in $GLOBALS['failsLike']); each run is counted
// in $GLOBALS['runs'], and logged in $GLOBALS['log']. A statement answers
// the rows that $GLOBALS['rows'] lists for it, or one after the other those
// of $GLOBALS['answers'] (the last one again and again). The server's named
// locks are granted ($GLOBALS['grant']) unless a test says otherwise.
// The server's side of a record's transaction: the table of marks
// ($GLOBALS['marksTable'], made by its statement), the mark of the open
// transaction, and the marks committed ($GLOBALS['committed']); a commit
// whose answer is lost stored its mark when $GLOBALS['commitReached'] says
// so. The tables' engines keep transactions as $GLOBALS['engines'] tells.
// A new connection gets the next id ($GLOBALS['thread']); the first whose
// session takes the request's own lock holds it until it is killed
// ($GLOBALS['holder']), unless the server started again since
// ($GLOBALS['uptime'] '0'). The server is no node of a cluster unless
// $GLOBALS['wsrep'] says so.
// A record names a file when $GLOBALS['named'] lists it.
const char *const stubs =
    "<?php\n"
    "function eregi($p, $s, &$m = null) { return preg_match('/' . str_replace('/', '\\/', $p) . '/i', $s, $m); }\n"
    "function mysql_connect($a, $b, $c, $new = false) { if (!empty($GLOBALS['down'])) return false; if ($new) $GLOBALS['thread']++; return true; }\n"
    "function mysql_thread_id() { return $GLOBALS['thread']; }\n"
    "function mysql_select_db($d) { return true; }\n"
    R"php($GLOBALS['marksTable'] = true; $GLOBALS['open'] = ''; $GLOBALS['committed'] = array(); $GLOBALS['thread'] = 7;
$GLOBALS['engines'] = array('t' => 'YES', 'request-marks' => 'YES');
function mysql_query($q) { @$GLOBALS['runs'][$q]++; $GLOBALS['log'][] = $q;
    $fails = isset($GLOBALS['fails'][$q]) ? $GLOBALS['fails'][$q] : array();
    foreach ((array)@$GLOBALS['failsLike'] as $like => $numbers) if (!count($fails) && count($numbers) && preg_match($like, $q)) { $fails = $numbers; $q2 = $like; }
    if (count($fails)) {
        $GLOBALS['errno'] = array_shift($fails); $GLOBALS['error'] = 'refused';
        if (isset($q2)) $GLOBALS['failsLike'][$q2] = $fails; else $GLOBALS['fails'][$q] = $fails;
        if ($q === 'commit' && !empty($GLOBALS['commitReached'])) $GLOBALS['committed'][] = $GLOBALS['open'];
        if (isset($GLOBALS['downOn']) && $GLOBALS['downOn'] === $q) $GLOBALS['down'] = true; return false; }
    if (($held = held_answer($q)) !== null) return $held;
    if (strpos($q, 'select get_lock(') === 0) {
        $row = array_fill(0, substr_count($q, 'get_lock('), isset($GLOBALS['grant']) ? $GLOBALS['grant'] : '1');
        if (substr($q, -12) === ', @@wsrep_on') $row[] = isset($GLOBALS['wsrep']) ? $GLOBALS['wsrep'] : '0';
        return new ArrayIterator(array($row)); }
    if (preg_match("/^set session .*get_lock\\('(request [0-9a-f]{32})', [0-9]+\\)$/", $q) && empty($GLOBALS['holder'])) $GLOBALS['holder'] = $GLOBALS['thread'];
    if (preg_match('/^kill connection ([0-9]+)$/', $q, $m) && @$GLOBALS['holder'] == $m[1]) $GLOBALS['holder'] = null;
    if (preg_match('/^(do |set session |kill connection |delete from `request-marks` where mark < |insert into `upload-names` |delete from `upload-names` )/', $q)) return true;
    if (preg_match("/^select is_used_lock\\('request [0-9a-f]{32}'\\)(, @@wsrep_on)?$/", $q, $m))
        return new ArrayIterator(array(array_slice(array(isset($GLOBALS['uptime']) && $GLOBALS['uptime'] === '0' ? null : @$GLOBALS['holder'], isset($GLOBALS['wsrep']) ? $GLOBALS['wsrep'] : '0'), 0, count($m))));
    if ($q === 'start transaction' || $q === 'rollback') { $GLOBALS['open'] = ''; return true; }
    if (preg_match("/^insert into `request-marks` \\(mark\\) values \\('([0-9a-f]{40})'\\)$/", $q, $m)) {
        if (!$GLOBALS['marksTable']) { $GLOBALS['errno'] = 1146; $GLOBALS['error'] = "Table 'db.request-marks' doesn't exist"; return false; }
        $GLOBALS['open'] = $m[1]; return true; }
    if ($q === 'create table if not exists `request-marks` (mark char(40) character set ascii collate ascii_bin not null primary key) engine=InnoDB') { $GLOBALS['marksTable'] = true; return true; }
    if ($q === 'commit') { $GLOBALS['committed'][] = $GLOBALS['open']; $GLOBALS['open'] = ''; return true; }
    if (preg_match("/^select count\\(\\*\\) from `request-marks` where mark='([0-9a-f]{40})' lock in share mode$/", $q, $m))
        return new ArrayIterator(array(array(in_array($m[1], $GLOBALS['committed']) ? '1' : '0')));
    if (preg_match("/^select lower\\(t\\.table_name\\), e\\.transactions from information_schema\\.tables t join information_schema\\.engines e on e\\.engine=t\\.engine "
            . "where t\\.table_schema=database\\(\\) and t\\.table_name in \\('([A-Za-z0-9_]+)', 'request-marks'\\)$/", $q, $m)) {
        $rows = array();
        foreach ($GLOBALS['engines'] as $table => $keeps) if (in_array($table, array(strtolower($m[1]), 'request-marks'))) $rows[] = array($table, $keeps);
        return new ArrayIterator($rows); }
    if (preg_match("/^select 1 from .* limit 1$/", $q)) {
        foreach ((array)@$GLOBALS['named'] as $n) if (strpos($q, "='$n'") !== false) return new ArrayIterator(array(array('1')));
        return new ArrayIterator(array()); }
    if (!empty($GLOBALS['answers'][$q])) return new ArrayIterator(count($GLOBALS['answers'][$q]) > 1 ? array_shift($GLOBALS['answers'][$q]) : $GLOBALS['answers'][$q][0]);
    return isset($GLOBALS['rows'][$q]) ? new ArrayIterator($GLOBALS['rows'][$q]) : false; }
)php"
    "function mysql_insert_id() { return preg_match('/^insert into t /', end($GLOBALS['log'])) ? 41 : 0; }\n"
    "function mysql_info() { return isset($GLOBALS['info']) ? $GLOBALS['info'] : false; }\n"
    // the statements logged but sql()'s own and the clearing of old marks,
    // the server's locks by the names they stand for, the request's marks
    // as mark1, mark2, ... in the order they were made
    R"php(function statements() {
    $lock = "concat\\('upload ', md5\\(concat\\(database\\(\\), ' ', '(.*?)'\\)\\)\\)";
    $s = implode(' ; ', preg_replace(array("/get_lock\\($lock, 60\\)/", "/release_lock\\($lock\\)/", '#' . preg_quote(getenv('IMAGES'), '#') . '/#', '/, @@wsrep_on$/', "/^select is_used_lock\\('request [0-9a-f]{32}'\\)$/"),
        array('lock $1', 'free $1', 'images/', '', 'holder'), preg_grep('/^(set session |delete from `request-marks` )/', (array)@$GLOBALS['log'], PREG_GREP_INVERT)));
    preg_match_all("/'([0-9a-f]{40})'/", $s, $marks);
    foreach (array_values(array_unique($marks[1])) as $i => $mark) $s = str_replace("'$mark'", "'mark" . ($i + 1) . "'", $s);
    return $s;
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
    DBPtr db = uploadsProject();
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
    // A kept name is taken while a record names it, whether or not its file
    // is there: every upload field of every table is asked about it, but
    // for the record's own file.
    const QString named = QStringLiteral("@mkdir(getenv('IMAGES')); $GLOBALS['named'] = array(%1); ")
        + file.arg(QStringLiteral("'blank.gif'"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("'t_view.php'"))
        + QStringLiteral("register_shutdown_function(function () { echo '|', implode(',', array_diff(scandir(getenv('IMAGES')), array('.', '..'))), '|', statements(); }); "
                         "echo PrepareUploadedFile('f', 1000, 'gif', true, %2); KeepUploadedFiles();");
    const QString asked = QStringLiteral(R"(select 1 from items where pic='blank\.gif' and binary convert\(pic using utf8mb4\)='blank\.gif' union all select 1 from items where doc='blank\.gif' and binary convert\(doc using utf8mb4\)='blank\.gif' union all select 1 from notes where att='blank\.gif' and binary convert\(att using utf8mb4\)='blank\.gif' limit 1)");
    QTest::newRow("kept name a record names, its file missing: refused")
        << named.arg(QStringLiteral("'blank.gif'"), QStringLiteral("'mine.gif'"))
        << QStringLiteral(R"(^<link [^>]*><div class=Error>Error: A file named 'blank\.gif' exists already in the upload folder\. )"
                          R"(Rename your file and upload it again\. <a href="t_view\.php">Back to table</a>\.</div>\|\|)") + asked + u'$'
        << QString();
    QTest::newRow("kept name no record names, its file missing: taken")
        << named.arg(QStringLiteral("'other.gif'"), QStringLiteral("'mine.gif'")) << QStringLiteral(R"(^blank\.gif\|blank\.gif\|)") + asked + u'$'
        << QStringLiteral("blank.gif");
    QTest::newRow("kept name of the record's own file, its file missing: taken, nobody asked")
        << named.arg(QStringLiteral("'blank.gif'"), QStringLiteral("'blank.gif'")) << QStringLiteral(R"(^blank\.gif\|blank\.gif\|$)")
        << QStringLiteral("blank.gif");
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
        << QStringLiteral(R"(^my_photo_x_\.jpg\|select lock file images/a\.jpg, lock file images/my_photo_x_\.jpg ; select 1 from items where pic='my_photo_x_\.jpg' [^;|]* limit 1\|)"
                          R"(select lock file images/a\.jpg, lock file images/my_photo_x_\.jpg ; select 1 [^;|]* ; do free file images/a\.jpg, free file images/my_photo_x_\.jpg$)")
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
    const QString lockFails = QStringLiteral("@mkdir(getenv('IMAGES')); $GLOBALS['fails'][\"select get_lock(\" . UploadLockName('file ' . $Translation['ImageFolder'] . 'my_photo_x_.jpg') . \", 60), @@wsrep_on\"] = array(%1); ")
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
    // A node of a cluster: a name is taken across the nodes by a row naming
    // the node, all of the request's in one statement, tried again while
    // another request's row holds one (a row of its own, an old one, or one
    // whose request's lock its node no longer holds gives way, looked for at
    // most once a second and found by its key, so that no other row is
    // locked) or the cluster ends it for another node's
    QTest::newRow("a node of a cluster: the names taken by rows as well, once another request's have gone")
        << QStringLiteral("$GLOBALS['wsrep'] = '1'; $RequestLock = 'request ' . str_repeat('b', 32); $GLOBALS['failsLike']['/^insert into `upload-names`/'] = array(1062, 1213, 1062); ")
               + lockFails.arg(QString())
        << QStringLiteral("^locked\\|") + lockTaken
               + QStringLiteral(R"( ; insert into `upload-names` \(name, request, node, taken\) values \(concat\('upload ', md5\(concat\(database\(\), ' ', 'file images/my_photo_x_\.jpg'\)\)\), 'request b{32}', )"
                                R"(md5\(concat\(@@hostname, ':', @@port\)\), unix_timestamp\(\)\))")
               + QStringLiteral(R"( ; delete from `upload-names` where name in \(concat\('upload ', md5\(concat\(database\(\), ' ', 'file images/my_photo_x_\.jpg'\)\)\)\) and \(request='request b{32}' )"
                                R"(or taken < unix_timestamp\(\) - 600 or \(node=md5\(concat\(@@hostname, ':', @@port\)\) and is_used_lock\(request\) is null\)\))")
               + (QStringLiteral(R"( ; insert into `upload-names` [^;]*)")).repeated(3) + u'$'
        << QString();
    QTest::newRow("a lock not granted: the others given back, busy")
        << QStringLiteral("$GLOBALS['grant'] = '0'; ") + lockFails.arg(QString())
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)") + lockTaken + lockGiven + QStringLiteral("$") << QString();
    // Record work with files, and how the request ends. mine.gif is the
    // record's own file ("old"), which the request replaces under its kept
    // name (its "data" waiting beside it); kept.gif, a kept name new to the
    // folder that no record names, brings "kept" (in uploadsNamed the
    // record names it, its file missing); g.gif comes under a new name
    // ("new"); the record, once stored, no longer names stale.gif, which the
    // record script hands over to go then. Shown once the request ended:
    // the folder (the waiting file as .waiting, the new name as N) and the
    // statements.
    const QString uploads = QStringLiteral(
        "@mkdir(getenv('IMAGES')); foreach (array('mine.gif' => 'old', 'stale.gif' => 'stale', '../g.tmp' => 'new', '../h.tmp' => 'kept') as $f => $c) "
        "    file_put_contents(getenv('IMAGES') . '/' . $f, $c); "
        "$HTTP_POST_FILES['f'] = array('name' => 'mine.gif', 'tmp_name' => getenv('UPLOAD'), 'size' => 10, 'error' => 0); "
        "$HTTP_POST_FILES['h'] = array('name' => 'kept.gif', 'tmp_name' => getenv('IMAGES') . '/../h.tmp', 'size' => 10, 'error' => 0); "
        "$HTTP_POST_FILES['g'] = array('name' => 'g.gif', 'tmp_name' => getenv('IMAGES') . '/../g.tmp', 'size' => 10, 'error' => 0); "
        "LockUploadNames(array('f', 'h')); PrepareUploadedFile('f', 1000, 'gif', true, 'mine.gif'); PrepareUploadedFile('h', 1000, 'gif', true); "
        "$n = PrepareUploadedFile('g', 1000, 'gif'); $stale = array(getenv('IMAGES') . '/stale.gif'); "
        "register_shutdown_function(function () { $d = getenv('IMAGES'); $files = array(); "
        "    foreach (array_diff(scandir($d), array('.', '..')) as $f) $files[] = ($f[0] == '.' ? '.waiting' : (strspn($f, '0123456789', 0, 1) ? 'N' : $f)) . '=' . file_get_contents(\"$d/$f\"); "
        "    sort($files); echo '|', implode(',', $files), '|', preg_replace('/[0-9]+_[0-9]+\\.gif/', 'N', statements()); }); ");
    const QString uploadsNamed = QString(uploads).replace(QStringLiteral("PrepareUploadedFile('h', 1000, 'gif', true);"),
                                                          QStringLiteral("PrepareUploadedFile('h', 1000, 'gif', true, 'kept.gif');"));
    const QString prepared = QStringLiteral(R"(select lock file images/kept\.gif, lock file images/mine\.gif ; )"
                                            R"(select 1 from items where pic='kept\.gif' and binary convert\(pic using utf8mb4\)='kept\.gif' union all select 1 from items where doc='kept\.gif' and binary convert\(doc using utf8mb4\)='kept\.gif' union all select 1 from notes where att='kept\.gif' and binary convert\(att using utf8mb4\)='kept\.gif' limit 1)");
    const QString begun = QStringLiteral(R"( ; start transaction ; insert into `request-marks` \(mark\) values \('%1'\))");
    const QString update = QStringLiteral(R"( ; update t set t='1', f='mine\.gif', g='N' where id='5')");
    const QString preparedNamed = QStringLiteral(R"(select lock file images/kept\.gif, lock file images/mine\.gif)");
    // the lost connection ended on the server, then the locks taken again
    const QString ended = QStringLiteral(R"( ; holder ; kill connection 7)");
    const QString relocked = ended + QStringLiteral(R"( ; select lock file images/kept\.gif, lock file images/mine\.gif)");
    const QString engines = QStringLiteral(R"( ; select lower\(t\.table_name\), e\.transactions from information_schema\.tables t join information_schema\.engines e )"
                                           R"(on e\.engine=t\.engine where t\.table_schema=database\(\) and t\.table_name in \('t', 'request-marks'\))");
    const QString markRead = QStringLiteral(R"( ; select count\(\*\) from `request-marks` where mark='%1' lock in share mode)");
    const auto mark = [](int i) { return QStringLiteral("mark%1").arg(i); };
    const QString freed = QStringLiteral(R"( ; do free file images/kept\.gif, free file images/mine\.gif$)");
    const QString lost = QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: LOST</div>\|)");
    // a request that ends with nothing stored undoes its transaction and
    // releases its locks itself
    const QString givenBack = QStringLiteral(" ; rollback") + freed;
    // what was stored not known though the locks were taken again: the new
    // connection is asked whether it is lost too
    const QString stillThere = QStringLiteral(" ; do 0$");
    const QString unknown = QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: UNKNOWN</div>\|)");
    const QString storedFolder = QStringLiteral(R"(N=new,kept\.gif=kept,mine\.gif=data\|)");
    const QString foundFolder = QStringLiteral(R"(mine\.gif=old,stale\.gif=stale\|)");
    const QString untouchedFolder = QStringLiteral(R"(\.waiting=data,N=new,kept\.gif=kept,mine\.gif=old,stale\.gif=stale\|)");
    // Its files follow the record, stored or not (null: not known), under
    // the locks (null: asked).
    // A file of a kept name new to the folder is the request's own while no
    // record names it: nobody else takes a name whose file is there.
    // The request then ends with no record stored, and releases its locks
    // itself, but on a connection that lost them.
    const struct {
        const char *name;
        bool named; // the record names kept.gif
        const char *setup;
        const char *args;
        const char *folder;
        const char *statements; // after the files were prepared
    } follow[] = {
        {"files follow a stored record: the waiting file takes its place, the files handed over go", false, "", "true, $stale, true",
         R"(N=new,kept\.gif=kept,mine\.gif=data)", ""},
        {"files follow a stored record: a waiting file whose place another request filled since stays out of it", false,
         "file_put_contents(getenv('IMAGES') . '/../o.tmp', 'theirs'); rename(getenv('IMAGES') . '/../o.tmp', getenv('IMAGES') . '/mine.gif');",
         "true, $stale, true", R"(N=new,kept\.gif=kept,mine\.gif=theirs)", ""},
        {"files follow a record not stored: the request's own go, a new kept name no record names too; nothing handed over goes", false, "",
         "false, $stale, true", R"(mine\.gif=old,stale\.gif=stale)", ""},
        {"files follow a record not stored, the locks not held: a new kept name no record names goes all the same", false, "", "false, $stale, false",
         R"(mine\.gif=old,stale\.gif=stale)", ""},
        {"files follow a record not stored, under the locks: a new file of the name the record names goes", true, "", "false, $stale, true",
         R"(mine\.gif=old,stale\.gif=stale)", ""},
        {"files follow a record not stored, the locks not held: a new file of the name the record names stays", true, "", "false, $stale, false",
         R"(kept\.gif=kept,mine\.gif=old,stale\.gif=stale)", ""},
        {"files follow a record not stored, the locks asked: held", true, "", "false, $stale, null", R"(mine\.gif=old,stale\.gif=stale)", R"( ; do 0)"},
        {"files follow a record not stored, the locks asked: lost with the connection and not granted again", true,
         "StartSession(); $GLOBALS['fails']['do 0'] = array(2013); $GLOBALS['grant'] = '0';", "false, $stale, null",
         R"(kept\.gif=kept,mine\.gif=old,stale\.gif=stale)",
         R"( ; do 0 ; holder ; kill connection 7 ; select lock file images/kept\.gif, lock file images/mine\.gif)"},
        {"files follow a record not stored, a file of the request's replaced since by another request: it stays", false,
         "file_put_contents(getenv('IMAGES') . '/../o.tmp', 'theirs'); rename(getenv('IMAGES') . '/../o.tmp', getenv('IMAGES') . '/' . $n);",
         "false, $stale, true", R"(N=theirs,mine\.gif=old,stale\.gif=stale)", ""},
        {"files follow a record not stored, a new kept name no record names replaced since: it stays", false,
         "file_put_contents(getenv('IMAGES') . '/../o.tmp', 'theirs'); rename(getenv('IMAGES') . '/../o.tmp', getenv('IMAGES') . '/kept.gif');",
         "false, $stale, false", R"(kept\.gif=theirs,mine\.gif=old,stale\.gif=stale)", ""},
        {"files follow a record whose storing is not known: every file stays", false, "", "null, $stale, true",
         R"(\.waiting=data,N=new,kept\.gif=kept,mine\.gif=old,stale\.gif=stale)", ""},
    };
    for (const auto &f : follow)
        QTest::newRow(f.name) << (f.named ? uploadsNamed : uploads) + QString::fromLatin1(f.setup) + QStringLiteral(" FilesFollowRows(%1); echo 'done';").arg(QLatin1String(f.args))
                              << QStringLiteral(R"(^done\|)") + QString::fromLatin1(f.folder) + QStringLiteral(R"(\|)") + (f.named ? preparedNamed : prepared)
                                     + QString::fromLatin1(f.statements) + (strstr(f.statements, "kill connection") ? QStringLiteral("$") : freed)
                              << QString();
    // The record's statement in its transaction, committed by
    // KeepUploadedFiles(), and the connection lost on the way: the request
    // connects again, takes its locks again and learns what it stored.
    const QString recordWork = uploads + QStringLiteral("$q = \"update t set t='1', f='mine.gif', g='$n' where id='5'\"; $GLOBALS['rows'][$q] = array(); %1 "
                                                        "sql($q); KeepUploadedFiles($stale); echo 'stored';");
    const QString statementLost = QStringLiteral("$GLOBALS['fails'][$q] = array(2013); ");
    const QString commitLost = QStringLiteral("$GLOBALS['fails']['commit'] = array(2013); ");
    QTest::newRow("record work: stored, the waiting file takes its place, the files handed over go")
        << recordWork.arg(QString()) << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + freed
        << QString();
    QTest::newRow("record work: the statement's answer lost, a table with transactions: never committed, not stored")
        << recordWork.arg(statementLost) << lost + foundFolder + prepared + begun.arg(mark(1)) + update + relocked + engines + givenBack << QString();
    QTest::newRow("record work: the statement's answer lost, a table without transactions: not known, every file stays")
        << recordWork.arg(statementLost + QStringLiteral("$GLOBALS['engines']['t'] = 'NO';"))
        << unknown + untouchedFolder + prepared + begun.arg(mark(1)) + update + relocked + engines + stillThere << QString();
    QTest::newRow("record work: the commit's answer lost, its mark stored: stored, and on as after the commit")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['commitReached'] = true;"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + engines + markRead.arg(mark(1)) + freed
        << QString();
    QTest::newRow("record work: the commit's answer lost, its mark not stored: not stored")
        << recordWork.arg(commitLost) << lost + foundFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + engines + markRead.arg(mark(1)) + givenBack
        << QString();
    QTest::newRow("record work: the commit's answer lost, a table without transactions: stored")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['engines']['t'] = 'NO';"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + engines + freed
        << QString();
    QTest::newRow("record work: the commit's answer lost, the locks not granted again: not known, every file stays")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['commitReached'] = true; $GLOBALS['grant'] = '0';"))
        << unknown + untouchedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + u'$' << QString();
    QTest::newRow("record work: the commit's answer lost and the server gone: not known, every file stays")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['downOn'] = 'commit';"))
        << unknown + untouchedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit$") << QString();
    QTest::newRow("record work: the connection lost before the statement: nothing stored; a new kept name goes under its lock taken again")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['select 1'] = array(2006); sql('select 1');"))
        << lost + foundFolder + prepared + QStringLiteral(" ; select 1") + relocked + givenBack << QString();
    QTest::newRow("record work: the connection lost before the statement, the locks not granted again: a new kept name no record names goes all the same")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['select 1'] = array(2006); $GLOBALS['grant'] = '0'; sql('select 1');"))
        << lost + foundFolder + prepared + QStringLiteral(" ; select 1") + relocked + u'$' << QString();
    QTest::newRow("record work: the connection lost before the statement and the server gone: nothing stored, the request's own files go")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['select 1'] = array(2006); $GLOBALS['downOn'] = 'select 1'; sql('select 1');"))
        << lost + foundFolder + prepared + QStringLiteral(" ; select 1$") << QString();
    QTest::newRow("record work: the connection lost before the statement, the locks not granted again: a new file of the name the record names stays")
        << QString(recordWork).replace(uploads, uploadsNamed).arg(QStringLiteral("$GLOBALS['fails']['select 1'] = array(2006); $GLOBALS['grant'] = '0'; sql('select 1');"))
        << lost + QStringLiteral(R"(kept\.gif=kept,mine\.gif=old,stale\.gif=stale\|)") + preparedNamed + QStringLiteral(" ; select 1") + relocked + u'$' << QString();
    // The lost connection is ended on a server that has been up since
    // before the request began only: ids start again with the server.
    QTest::newRow("record work: the commit's answer lost on a server started again since: no connection ended, stored as its mark tells")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['commitReached'] = true; $GLOBALS['uptime'] = '0';"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit")
               + QString(relocked).replace(QStringLiteral(" ; kill connection 7"), QString()) + engines + markRead.arg(mark(1)) + freed
        << QString();
    QTest::newRow("record work: the connection lost as the transaction begins: nothing stored, nothing asked")
        << recordWork.arg(QStringLiteral("$GLOBALS['failsLike']['/^insert into `request-marks` /'] = array(2013);"))
        << lost + foundFolder + prepared + begun.arg(mark(1)) + relocked + givenBack << QString();
    // What a connection lost after the commit, at a refusal or again while
    // the request recovers held on the server is ended from a new one.
    QTest::newRow("record work: stored, the connection lost as the locks are given back: ended with them")
        << recordWork.arg(QStringLiteral("$GLOBALS['failsLike']['/^do release_lock/'] = array(2013, 2013);"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit")
               + QString(freed).replace(u'$', QString()).repeated(2) + ended + u'$'
        << QString();
    QTest::newRow("record work: refused, the connection lost as its transaction is undone: ended with its locks")
        << QString(recordWork).replace(QStringLiteral("KeepUploadedFiles($stale); echo 'stored';"), QStringLiteral("$GLOBALS['fails']['rollback'] = array(2013); RefuseRequest('GONE');"))
               .arg(QString())
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: GONE</div>\|)") + foundFolder + prepared + begun.arg(mark(1)) + update
               + QStringLiteral(" ; rollback") + ended + u'$'
        << QString();
    QTest::newRow("record work: the commit's answer lost, and the new connection lost as it takes the locks again: ended, taken on another")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['commitReached'] = true; $GLOBALS['failsLike']['/^select get_lock/'] = array(2013);"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked
               + QString(relocked).replace(QStringLiteral("connection 7"), QStringLiteral("connection 8")) + engines + markRead.arg(mark(1)) + freed
        << QString();
    QTest::newRow("record work: the commit's answer lost, and the new connection lost as its mark is read: ended, read on another")
        << recordWork.arg(commitLost + QStringLiteral("$GLOBALS['commitReached'] = true; $GLOBALS['failsLike']['/^select count/'] = array(2013); $GLOBALS['fails']['do 0'] = array(2006);"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + engines + markRead.arg(mark(1))
               + QStringLiteral(" ; do 0") + QString(relocked).replace(QStringLiteral("connection 7"), QStringLiteral("connection 8")) + engines + markRead.arg(mark(1)) + freed
        << QString();
    // A deadlock undoes the whole transaction, the request's mark with it:
    // it runs whole again, and the mark of the transaction that was
    // committed is the one read.
    QTest::newRow("record work: a deadlock runs the whole transaction again, its mark read after the commit's answer is lost")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails'][$q] = array(1213); ") + commitLost + QStringLiteral("$GLOBALS['commitReached'] = true;"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + begun.arg(QStringLiteral("(mark[12])")) + update
               + QStringLiteral(" ; commit") + relocked + engines + markRead.arg(QStringLiteral(R"(\1)")) + freed
        << QString();
    QTest::newRow("record work: deadlocks again and again: busy, nothing stored")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails'][$q] = array(1213, 1213, 1213, 1213);"))
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)") + foundFolder + prepared + (begun + update).arg(mark(1)) + (begun + update).arg(mark(2))
               + (begun + update).arg(mark(3)) + (begun + update).arg(mark(4)) + givenBack
        << QString();
    // The table of marks is made where it is missing; a server that lets
    // the request make none leaves its record without a mark.
    const QString markTable = QStringLiteral(R"( ; create table if not exists `request-marks` \(mark char\(40\) character set ascii collate ascii_bin not null primary key\) engine=InnoDB)");
    QTest::newRow("record work: the table of marks missing: made, and the transaction begun again with the mark then read")
        << recordWork.arg(QStringLiteral("$GLOBALS['marksTable'] = false; ") + commitLost + QStringLiteral("$GLOBALS['commitReached'] = true;"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + markTable + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + engines
               + markRead.arg(mark(1)) + freed
        << QString();
    QTest::newRow("record work: the table of marks cannot be made: stored without a mark, so a lost commit's answer leaves it not known")
        << recordWork.arg(QStringLiteral("$GLOBALS['marksTable'] = false; $GLOBALS['fails'][\"create table if not exists `request-marks` (mark char(40) character set ascii collate ascii_bin not null primary key) engine=InnoDB\"] = array(1142); ")
                          + commitLost + QStringLiteral("$GLOBALS['commitReached'] = true;"))
        << unknown + untouchedFolder + prepared + begun.arg(mark(1)) + markTable + begun.arg(mark(1)) + QStringLiteral(" ; start transaction") + update + QStringLiteral(" ; commit") + relocked + engines + stillThere
        << QString();
    QTest::newRow("record work: the table of marks cannot be made: the record is stored all the same")
        << recordWork.arg(QStringLiteral("$GLOBALS['marksTable'] = false; $GLOBALS['fails'][\"create table if not exists `request-marks` (mark char(40) character set ascii collate ascii_bin not null primary key) engine=InnoDB\"] = array(1142);"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + markTable + begun.arg(mark(1)) + QStringLiteral(" ; start transaction") + update + QStringLiteral(" ; commit") + freed
        << QString();
    // A deadlock on the mark undid the transaction begun: the mark is
    // written again in a new one, or the statement runs without one, but in
    // a transaction all the same, so that a lost answer still tells.
    QTest::newRow("record work: the mark loses a deadlock: written again in a new transaction")
        << recordWork.arg(QStringLiteral("$GLOBALS['failsLike']['/^insert into `request-marks` /'] = array(1213); ") + commitLost + QStringLiteral("$GLOBALS['commitReached'] = true;"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + begun.arg(mark(1)) + update + QStringLiteral(" ; commit") + relocked + engines
               + markRead.arg(mark(1)) + freed
        << QString();
    QTest::newRow("record work: the mark loses deadlocks again: the statement in a transaction without a mark, its lost answer never committed")
        << recordWork.arg(QStringLiteral("$GLOBALS['failsLike']['/^insert into `request-marks` /'] = array(1213, 1213); ") + statementLost)
        << lost + foundFolder + prepared + begun.arg(mark(1)) + begun.arg(mark(1)) + QStringLiteral(" ; start transaction") + update + relocked + engines + givenBack
        << QString();
    // A commit that the server refused, a deadlock among others, undid the
    // record: run again, it would commit nothing and tell the record
    // stored. A table that keeps no transactions stored the statement when
    // it answered it.
    const QString refusedCommit = QStringLiteral(" ; commit ; rollback") + engines;
    // A commit that loses a deadlock (a cluster's conflict with another
    // node's change) undid the transaction: it runs again, statement and
    // all, a few times before the server is called busy.
    QTest::newRow("record work: the commit loses a deadlock: the transaction runs again and is stored")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['commit'] = array(1213);"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + refusedCommit + begun.arg(mark(2)) + update + QStringLiteral(" ; commit") + freed
        << QString();
    QTest::newRow("record work: an insert whose commit loses a deadlock: run again under the key it had")
        << QString(recordWork).replace(QStringLiteral("update t set t='1', f='mine.gif', g='$n' where id='5'"), QStringLiteral("insert into t (f, g) values ('mine.gif', '$n')"))
               .arg(QStringLiteral("$GLOBALS['fails']['commit'] = array(1213);"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + QStringLiteral(R"( ; insert into t \(f, g\) values \('mine\.gif', 'N'\))") + refusedCommit
               + begun.arg(mark(2)) + QStringLiteral(R"( ; set insert_id=41 ; insert into t \(f, g\) values \('mine\.gif', 'N'\) ; commit)") + freed
        << QString();
    QTest::newRow("record work: the commit loses a deadlock again and again: busy, nothing stored, the request's files gone")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['commit'] = array(1213, 1213, 1213, 1213);"))
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)") + foundFolder + prepared + begun.arg(mark(1)) + update + refusedCommit
               + begun.arg(mark(2)) + update + refusedCommit + begun.arg(mark(3)) + update + refusedCommit + begun.arg(mark(4)) + update + refusedCommit + givenBack
        << QString();
    QTest::newRow("record work: the commit refused, a table without transactions: its statement stands, stored")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['commit'] = array(1180); $GLOBALS['engines']['t'] = 'NO';"))
        << u'^' + QStringLiteral(R"(stored\|)") + storedFolder + prepared + begun.arg(mark(1)) + update + refusedCommit + freed
        << QString();
    QTest::newRow("record work: the commit refused, the table's engine not told: not known, every file stays")
        << recordWork.arg(QStringLiteral("$GLOBALS['fails']['commit'] = array(1180); unset($GLOBALS['engines']['t']);"))
        << unknown + untouchedFolder + prepared + begun.arg(mark(1)) + update + refusedCommit + u'$'
        << QString();
    // Now and then a request clears the marks of a day ago and more: a mark
    // begins with the time it was made, and is read within seconds.
    QTest::newRow("record work: marks made now, those of a day ago cleared now and then")
        << QStringLiteral("$GLOBALS['rows']['delete from t where id=1'] = array(); LockUploadNames(array()); sql('delete from t where id=1'); echo abs(hexdec(substr($RecordMark, 0, 8)) - time()) <= 2 ? 'now' : $RecordMark; "
                          "for ($i = 0; $i < 2000; $i++) KeepUploadedFiles(); $p = preg_grep('/^delete from `request-marks` /', $GLOBALS['log']); "
                          "echo '|', count($p) > 0 && count($p) < 100 ? 'now and then' : count($p), '|', preg_match(\"/^delete from `request-marks` where mark < '([0-9a-f]{8})'$/\", reset($p), $m); "
                          "echo '|', abs(hexdec($m[1]) - (time() - 86400)) <= 2 ? 'a day ago' : $m[1]; "
                          "$RecordMark = ''; $GLOBALS['log'] = array(); for ($i = 0; $i < 2000; $i++) KeepUploadedFiles(); echo '|', count(preg_grep('/^delete from `request-marks` /', $GLOBALS['log']));")
        << QStringLiteral(R"(^now\|now and then\|1\|a day ago\|0$)") << QString();
    QTest::newRow("a value refused, the connection lost before its field is looked up: asked again, the field's message")
        << checked + QStringLiteral("$GLOBALS['errno'] = 1062; $GLOBALS['error'] = \"Duplicate entry 'q' for key 'tag'\"; "
                                    "$GLOBALS['fails'][\"select column_name from information_schema.statistics where table_schema=database() and table_name='t' and index_name='tag' order by seq_in_index\"] = array(2013); "
                                    "sql(\"insert into t (t) values ('q')\"); echo 'stored';")
        << QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: 'T': TAKEN</div>$)") << QString();
    // Whether the record was stored, by the step of its work where the
    // connection was lost, under the locks taken again: learnt from the
    // engine of the record's table and from the request's mark.
    const struct {
        const char *name;
        const char *setup;
        const char *args;
        const char *stored;
        int asked; // 0: nothing; 1: the engines; 2: and the mark
    } steps[] = {
        {"before its statement: not stored", "", "'', true", "false", 0},
        {"its transaction begun: not stored", "", "'begun', true", "false", 0},
        {"its statement sent, a table with transactions: never committed, not stored", "", "'sent', true", "false", 1},
        {"its statement sent, a table without transactions: not known", "$GLOBALS['engines']['t'] = 'NO';", "'sent', true", "NULL", 1},
        {"its commit sent, a table without transactions: stored", "$GLOBALS['engines']['t'] = 'NO';", "'committing', true", "true", 1},
        {"its commit refused, a table with transactions: not stored", "$GLOBALS['committed'] = array($RecordMark);", "'undone', true", "false", 1},
        {"its commit refused, a table without transactions: stored", "$GLOBALS['engines']['t'] = 'NO';", "'undone', true", "true", 1},
        {"its commit sent, its mark found: stored", "$GLOBALS['committed'] = array($RecordMark);", "'committing', true", "true", 2},
        {"its commit sent, its mark not found: not stored", "$GLOBALS['committed'] = array(str_repeat('b', 40));", "'committing', true", "false", 2},
        {"its commit sent, no mark: not known", "$GLOBALS['committed'] = array($RecordMark); $RecordMark = '';", "'committing', true", "NULL", 1},
        {"its commit sent, a table of marks without transactions: not known", "$GLOBALS['committed'] = array($RecordMark); $GLOBALS['engines']['request-marks'] = 'NO';",
         "'committing', true", "NULL", 1},
        {"its commit sent, its mark not read: not known", "$GLOBALS['committed'] = array($RecordMark); $GLOBALS['failsLike']['/ lock in share mode$/'] = array(1205);",
         "'committing', true", "NULL", 2},
        {"its commit sent, a table the server does not list: not known", "unset($GLOBALS['engines']['t']);", "'committing', true", "NULL", 1},
        {"its commit sent, the locks not taken again: not known", "$GLOBALS['committed'] = array($RecordMark);", "'committing', false", "NULL", 0},
        {"its statement sent, the locks not taken again: not known", "", "'sent', false", "NULL", 0},
    };
    const QString stepAsked[] = {QString(), engines.mid(3), engines.mid(3) + QStringLiteral(R"( ; select count\(\*\) from `request-marks` where mark='mark1' lock in share mode)")};
    for (const auto &c : steps)
        QTest::newRow((QByteArray("what was stored: ") + c.name).constData())
            << QStringLiteral("$RecordTable = 't'; $RecordMark = str_repeat('a', 40); ") + QString::fromLatin1(c.setup)
                   + QStringLiteral(" echo var_export(RecordStored(%1), true), '|', statements();").arg(QLatin1String(c.args))
            << u'^' + QRegularExpression::escape(QLatin1String(c.stored)) + QStringLiteral(R"(\|)") + stepAsked[c.asked] + u'$' << QString();
    // A lost connection that the server may still keep is ended where it
    // holds the request's own lock: ids are counted per server (per node of
    // a cluster), so an id alone may be another client's. A cluster node
    // that keeps none of the request's tells that another may. The
    // connection that ends it lost too, the request tries again on another.
    const struct {
        const char *name;
        const char *setup;
        const char *ids;
        const char *statements;
        const char *done;
    } endings[] = {
        {"the request's lock held by a lost connection: that one ended", "$GLOBALS['holder'] = 7;", "7, 8", " ; holder ; kill connection 7", "true"},
        {"the request's lock held by a connection ended already: done all the same", "$GLOBALS['holder'] = 7; $GLOBALS['fails']['kill connection 7'] = array(1094);", "7",
         " ; holder ; kill connection 7", "true"},
        {"another client's connection of a lost id, the request's lock held by none: nothing ended", "", "7", " ; holder", "true"},
        {"the request's lock held by a connection not lost: nothing ended", "$GLOBALS['holder'] = 9;", "7, 8", " ; holder", "true"},
        {"a server that knows no cluster: asked again, the lost connection ended", "$GLOBALS['holder'] = 7; $GLOBALS['failsLike']['/@@wsrep_on$/'] = array(1193);", "7",
         " ; holder ; holder ; kill connection 7", "true"},
        {"a node of a cluster, the request's lock held by none: to be looked for on another", "$GLOBALS['wsrep'] = '1';", "7", " ; holder", "false"},
        {"a node of a cluster, the request's lock held by a lost connection: that one ended", "$GLOBALS['wsrep'] = '1'; $GLOBALS['holder'] = 7;", "7",
         " ; holder ; kill connection 7", "true"},
        {"no connection was open: nothing asked", "", "", "", "true"},
        {"the connection that ends them lost as it asks: to be tried again", "$GLOBALS['failsLike']['/^select is_used_lock/'] = array(2013);", "7, 8", " ; holder", "NULL"},
        {"the connection that ends them lost as it ends one: to be tried again", "$GLOBALS['holder'] = 7; $GLOBALS['fails']['kill connection 7'] = array(2013);", "7, 8",
         " ; holder ; kill connection 7", "NULL"},
    };
    for (const auto &e : endings)
        QTest::newRow((QByteArray("the lost connections ended: ") + e.name).constData())
            << QStringLiteral("$RequestLock = 'request ' . str_repeat('b', 32); ") + QString::fromLatin1(e.setup)
                   + QStringLiteral(" echo var_export(EndConnection(array(%1)), true), '|', statements();").arg(QLatin1String(e.ids))
            << u'^' + QLatin1String(e.done) + QStringLiteral(R"(\|)") + QString::fromLatin1(e.statements).mid(3) + u'$'
            << QString();
    // A statement that the server undid to end a deadlock runs again; still
    // refused, or refused after waiting for a lock, it ends on the message
    // that the server is busy, without the statement. Outside record work
    // with files, it runs on its own: nobody would commit a transaction.
    const QString statement = QStringLiteral("insert into t (q) values (1)");
    const QString fails = QStringLiteral("$GLOBALS['rows']['%1'] = array(); $GLOBALS['fails']['%1'] = array(%2); "
                                         "register_shutdown_function(function () { echo '|', $GLOBALS['runs']['%1']; }); "
                                         "sql('%1'); echo 'stored';");
    const QString busy = QStringLiteral(R"(^<link [^>]*>\n\n<div class=Error>Error: BUSY</div>\|)");
    QTest::newRow("a deadlock: the statement runs again")
        << fails.arg(statement, QStringLiteral("1213, 1213")) + QStringLiteral(" echo '|', statements();")
        << QStringLiteral(R"(^stored\|(insert into t \(q\) values \(1\)( ; |\|)){3}3$)") << QString();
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
        << QStringLiteral(R"(^<select name=nav_menu .*<option value='items_view\.php\?t=[0-9]+' class=SelectedOption>Items</option>)"
                          R"(<option value='tags_view\.php\?t=[0-9]+' class=SelectedOption>Tags</option>)"
                          R"(<option value='notes_view\.php\?t=[0-9]+' class=SelectedOption>Notes</option></select>$)")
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
