// setup.php: its exact text, the pending schema changes it carries and
// clears, the overwrite mode it forces, the images folder, its error
// reports, and the generated script run under PHP against stub mysql_*
// functions that record what MySQL would receive.
#include "fixtures.h"
#include "testhost.h"
#include "support/phplint.h"
#include "support/testfiles.h"

#include "generator/generators.h"
#include "model/columndefinition.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tess;
using namespace tess::test;

namespace {

// Reads the file as Latin-1, so each byte becomes one character and the CRLF line ends of a
// generated setup.php stay in the text for exact comparison.
QString readText(const QString &path) { return QString::fromLatin1(readBytes(path)); }

// The setupTable calls of a generated setup.php, without their tab.
QStringList setupCalls(const QString &text)
{
    // Collects only lines that begin with exactly one tab followed by setupTable("; the generated
    // file is split on CRLF, so a line ending in a bare LF would not be split.
    QStringList out;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("\tsetupTable(\"")))
            out << line.mid(1);
    return out;
}

// Stand-ins for the old mysql_* functions: they record every query and the
// posted values come from the environment. Loaded with auto_prepend_file.
const char *kStub = R"PHP(<?php
$HTTP_POST_VARS = json_decode(getenv('POSTED'), true);
$GLOBALS['stubQueries'] = array();
function mysql_connect(?string $s, ?string $u, ?string $p) { return getenv('CONNECT_FAILS') !== '1'; }
function mysql_select_db($d) { static $calls = 0; $calls++; return getenv('DB_EXISTS') === '1' || $calls > 1; }
function mysql_query($q) {
	$GLOBALS['stubQueries'][] = $q;
	if (stripos($q, 'select count(1)') === 0) return getenv('TABLES_EXIST') === '1' ? 'result' : false;
	if (getenv('FAIL_MATCHING') !== false && getenv('FAIL_MATCHING') !== '' && strpos($q, getenv('FAIL_MATCHING')) !== false) return false;
	return true;
}
function mysql_fetch_array($r) { return array(7, 7); }
function mysql_error() { return 'stub error'; }
register_shutdown_function(function () { file_put_contents('queries.json', json_encode($GLOBALS['stubQueries'])); });
)PHP";

// Result of one PHP run of setup.php. exitCode stays -1 when PHP does not finish in time. output
// joins stdout and stderr. queries lists, in order, every string the stub's mysql_query received.
struct PhpRun {
    int exitCode = -1;
    QString output;
    QStringList queries;
};

// Runs the generated setup.php in the folder with the stub prepended. The posted object becomes
// $HTTP_POST_VARS. The env map switches the stub's answers: CONNECT_FAILS=1 makes the connection
// fail; DB_EXISTS=1 makes the first select_db succeed; TABLES_EXIST=1 makes the count query
// succeed; FAIL_MATCHING makes any query containing that text fail.
PhpRun runSetup(const QString &folder, const QJsonObject &posted, const QMap<QString, QString> &env = {})
{
    PhpRun r;
    // Removes the previous run's record, so a run that never reaches the stub's shutdown function
    // cannot report an earlier run's queries as its own.
    QFile::remove(folder + "/queries.json");
    writeBytes(folder + "/stub.php", kStub);
    // QFile::copy does not replace an existing file, so the old copy must go first for the fresh
    // language.php to be copied in.
    QFile::remove(folder + "/language.php");
    QFile::copy(QStringLiteral(TESSARON_SOURCE_DIR "/resources/files/language.php"), folder + "/language.php");
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The form values travel as compact JSON in POSTED, which the stub decodes with json_decode
    // into $HTTP_POST_VARS.
    e.insert("POSTED", QString::fromUtf8(QJsonDocument(posted).toJson(QJsonDocument::Compact)));
    for (auto it = env.begin(); it != env.end(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    // -n ignores any php.ini, so local settings cannot change the run. auto_prepend_file loads the
    // stub's mysql_* functions before setup.php. error_reporting=0 keeps notices out of the output
    // that the tests search.
    p.start(QStringLiteral(PHP_EXECUTABLE), {"-n", "-d", "auto_prepend_file=" + folder + "/stub.php", "-d",
                                              "error_reporting=0", "setup.php"});
    // On timeout the empty result comes back with exitCode -1 and no queries, which fails any test
    // that expects exit code 0.
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    r.output = QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
    // queries.json is written to the working directory by the stub's shutdown function. This
    // relies on setWorkingDirectory(folder) above.
    const QJsonArray a = QJsonDocument::fromJson(readBytes(folder + "/queries.json")).array();
    for (const auto &v : a)
        r.queries << v.toString();
    return r;
}

// Builds the four connection fields that the setup page reads from the posted form.
QJsonObject posted(const QString &server, const QString &user, const QString &password, const QString &db)
{
    return {{"dbServer", server}, {"dbUsername", user}, {"dbPassword", password}, {"dbDatabase", db}};
}

} // namespace

// Generates setup.php into a temporary folder, which init empties before each test, and checks its
// text, the table state it leaves and its behaviour under PHP.
class TestSetupScript : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;
    // One style table is shared by every GenerationRun the tests create.
    StyleTable m_styles;

    // With no name this gives the output folder itself; otherwise it gives the path of that name
    // inside the folder.
    QString out(const QString &name = {}) const { return name.isEmpty() ? m_out.path() : m_out.filePath(name); }

    // Runs only the setup.php step, then ForgetWrittenChanges, as a full generation would do
    // afterwards. This is why the tests can check which pending changes survive a write that was
    // skipped or failed.
    void generate(MyDB &db, RecordingHost &host, qint16 mode = Overwrite::Ask, const QString &folder = {})
    {
        GenerationRun run(db, m_styles, host);
        prepareRun(run, folder.isEmpty() ? out() : folder);
        run.overwriteMode = mode;
        GenerateSetupScript(run);
        // The run's overwrite mode must come back unchanged, even where pending changes forced
        // setup.php to be written in SkipAll mode.
        QCOMPARE(run.overwriteMode, mode);
        // What GenerateAll does after the procedures.
        ForgetWrittenChanges(db, run);
    }

private slots:
    // Gives setup.php back the write permission that failedWriteKeepsPendingChanges takes away.
    // The folder is then removed and made again, so each test starts from an empty output folder.
    void init()
    {
        QVERIFY(m_out.isValid());
        QFile::setPermissions(out("setup.php"), QFile::ReadOwner | QFile::WriteOwner);
        QDir(out()).removeRecursively();
        QVERIFY(QDir().mkpath(out()));
    }

    // The whole file for the shop project, whose orders table carries two
    // pending statements and a changed primary key.
    void shopText()
    {
        DBPtr db = shopProject();
        RecordingHost host;
        generate(*db, host);
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ... Done."));
        QVERIFY(host.errors.isEmpty());
        const QByteArray text = readBytes(out("setup.php"));
        const QString golden = QStringLiteral(TESSARON_SOURCE_DIR "/tests/generator/golden/shop/setup.php");
        // With the variable set to 1, the golden file is rewritten from this output, so the
        // comparison below passes and the file is refreshed.
        if (qEnvironmentVariable("TESSARON_UPDATE_GOLDEN") == QStringLiteral("1"))
            writeBytes(golden, text);
        QCOMPARE(text, readBytes(golden));

        const QString t = QString::fromLatin1(text);
        QVERIFY(t.startsWith(QStringLiteral("<?php\r\n// This script and data application were generated by Tessaron "
                                            "3.0 on 12/10/2026 at 10:11:50\r\n")));
        QVERIFY(t.endsWith(QStringLiteral("\t}\r\n?>")));
        QVERIFY(t.contains(QStringLiteral(
            "\r\n\r\n\r\n\tinclude(dirname(__FILE__).\"/language.php\");\r\n\t\r\n"
            "\t$divFormat=\"<div style=\\\"text-align: center; font-weight: bold; font-family: verdana,arial; "
            "font-size: 15px;\\\">\";\r\n"
            "\t$backHome=\"$divFormat<a href=\\\"./\\\">\".$Translation[\"goto start page\"].\"</a></div>\";\r\n\t\r\n"
            "\t// check this file's MD5 to make sure it wasn't called before\r\n"
            "\t$prevMD5=@implode('', (array)@file(\"./setup.md5\"));\r\n"
            "\t$thisMD5=md5(@implode('', @file(\"./setup.php\")));\r\n")));
        // customers has no pending changes, so its call has no array. The first two statements of
        // orders come from its AlterSQL. Because pkChanged is set, an ADD PRIMARY KEY on its key
        // field id is appended as the third.
        QCOMPARE(setupCalls(t),
                 QStringList({
                     "setupTable(\"customers\", \"create table if not exists `customers` ( `id` INT(11) not null "
                     "auto_increment , primary key (`id`), `name` VARCHAR(40) not null , `photo` VARCHAR(100) , "
                     "key(`photo`), `since` DATE )\");",
                     "setupTable(\"orders\", \"create table if not exists `orders` ( `id` INT(11) not null "
                     "auto_increment , primary key (`id`), `customer_id` INT(11) not null , `order_date` DATE not "
                     "null , `status` VARCHAR(20) not null default 'new' , `notes` TEXT , `internal_code` CHAR(8) , "
                     "`total` DECIMAL(10,2) default '0.00' )\", array(\"ALTER TABLE `orders` ADD `total` "
                     "DECIMAL(10,2) default '0.00' \",\"ALTER TABLE `orders` DROP PRIMARY KEY, ADD PRIMARY KEY "
                     "(`id`)\",\"ALTER TABLE `orders` ADD PRIMARY KEY (`id`)\"));",
                 }));
        // Emitted once, then cleared.
        for (const auto &table : db->Tables) {
            // ForgetWrittenChanges cleared every table once setup.php was written, so a later
            // generation emits these statements no more.
            QCOMPARE(table->AlterSQL, QString());
            QCOMPARE(table->pkChanged, false);
        }
        // Generating setup.php also creates the images folder next to it.
        QVERIFY(QFileInfo(out("images")).isDir());
    }

    // AlterSQL holds statements, each ended by ";;". The rows trace the cases. Empty AlterSQL
    // gives no array and no forced write, even with pkChanged. ";;" alone forces the write but
    // yields no statement. A DROP PRIMARY KEY with pkChanged gets the ADD PRIMARY KEY (`id`)
    // appended.
    void pendingChanges_data()
    {
        QTest::addColumn<QString>("alterSQL");
        QTest::addColumn<bool>("pkChanged");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("forcesWrite");
        const QString create = "create table if not exists `items` ( `id` INT(11) not null auto_increment , "
                               "primary key (`id`), `title` VARCHAR(50) )";
        QTest::newRow("none") << "" << false << "setupTable(\"items\", \"" + create + "\");" << false;
        QTest::newRow("key changed, no statements") << "" << true << "setupTable(\"items\", \"" + create + "\");"
                                                    << false;
        QTest::newRow("only the end mark") << ";;" << false << "setupTable(\"items\", \"" + create + "\");" << true;
        QTest::newRow("one statement") << "ALTER TABLE `items` DROP `x`;;" << false
                                       << "setupTable(\"items\", \"" + create
                                              + "\", array(\"ALTER TABLE `items` DROP `x`\"));"
                                       << true;
        QTest::newRow("key changed") << "ALTER TABLE `items` DROP PRIMARY KEY;;" << true
                                     << "setupTable(\"items\", \"" + create
                                            + "\", array(\"ALTER TABLE `items` DROP PRIMARY KEY\",\"ALTER TABLE "
                                              "`items` ADD PRIMARY KEY (`id`)\"));"
                                     << true;
    }
    // Pending changes go out once; with any of them setup.php replaces an
    // existing one without asking, even in skip-all mode.
    void pendingChanges()
    {
        QFETCH(QString, alterSQL);
        QFETCH(bool, pkChanged);
        QFETCH(QString, call);
        QFETCH(bool, forcesWrite);
        // An existing setup.php combined with SkipAll mode means that only pending statements can
        // make it be replaced.
        writeBytes(out("setup.php"), "old");
        DBPtr db = minimalProject();
        MyTable &t = *db->Tables.Item(1);
        t.AlterSQL = alterSQL;
        t.pkChanged = pkChanged;
        RecordingHost host;
        generate(*db, host, Overwrite::SkipAll);
        // SkipAll settles every case without asking the host.
        QVERIFY(host.questions.isEmpty());
        if (!forcesWrite) {
            QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ... Skipped."));
            QCOMPARE(readBytes(out("setup.php")), QByteArray("old"));
            // Nothing was written, so nothing is forgotten.
            QCOMPARE(t.pkChanged, pkChanged);
            return;
        }
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ... Done."));
        // setupCalls keeps only the setupTable lines, and items is the only table, so exactly one
        // call is expected.
        QCOMPARE(setupCalls(readText(out("setup.php"))), QStringList{call});
        QCOMPARE(t.AlterSQL, QString());
        QCOMPARE(t.pkChanged, false);

        // A second run has nothing pending any more.
        QFile::remove(out("setup.php"));
        RecordingHost again;
        generate(*db, again);
        QCOMPARE(setupCalls(readText(out("setup.php"))).first(),
                 QStringLiteral("setupTable(\"items\", \"create table if not exists `items` ( `id` INT(11) not null "
                                "auto_increment , primary key (`id`), `title` VARCHAR(50) )\");"));
    }

    // A setup.php that does not exist yet is written even in SkipAll mode.
    void newFileWrittenInEveryMode()
    {
        DBPtr db = minimalProject();
        RecordingHost host;
        generate(*db, host, Overwrite::SkipAll);
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ... Done."));
        // An existing images folder is no error.
        QFile::remove(out("setup.php"));
        RecordingHost again;
        again.overwrite();
        generate(*db, again);
        QVERIFY(again.errors.isEmpty());
        QCOMPARE(again.log, QStringLiteral("\r\nGenerating setup.php ... Done."));
    }

    void existingSetupIsAskedForWithoutChanges()
    {
        // With no pending changes, Ask mode puts one question about the existing file. The host's
        // skip answer leaves the file unwritten.
        writeBytes(out("setup.php"), "old");
        DBPtr db = minimalProject();
        RecordingHost host;
        host.skip();
        generate(*db, host);
        QCOMPARE(host.questions.size(), 1);
        QCOMPARE(host.questions.first().main, QStringLiteral("The file 'setup.php' already exists."));
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ... Skipped."));
    }

    // A setup.php that could not be written keeps the pending changes for
    // the next run.
    void failedWriteKeepsPendingChanges()
    {
        writeBytes(out("setup.php"), "old");
        // A read-only setup.php makes the forced write fail. The shop project's orders table has
        // pending changes, so SkipAll does not skip the write.
        QFile::setPermissions(out("setup.php"), QFile::ReadOwner | QFile::ReadGroup);
        DBPtr db = shopProject();
        const QString alter = db->Tables.Item(2)->AlterSQL;
        RecordingHost host;
        generate(*db, host, Overwrite::SkipAll);
        // The log ends with Failed. Since nothing was written, ForgetWrittenChanges leaves orders
        // (Tables.Item(2)) with both its AlterSQL and its pkChanged.
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ... Failed."));
        QCOMPARE(readBytes(out("setup.php")), QByteArray("old"));
        QCOMPARE(db->Tables.Item(2)->AlterSQL, alter);
        QCOMPARE(db->Tables.Item(2)->pkChanged, true);
    }

    void folderErrors()
    {
        DBPtr db = shopProject();
        const QString alter = db->Tables.Item(2)->AlterSQL;
        RecordingHost host;
        // The output folder does not exist. The error is reported with a run-time error number and
        // text, the log stops after the dots, and the pending changes stay.
        generate(*db, host, Overwrite::Ask, out("no/such/folder"));
        QCOMPARE(host.errors, QStringList{"Error 76: Path not found"});
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ..."));
        QCOMPARE(db->Tables.Item(2)->AlterSQL, alter);
        QCOMPARE(db->Tables.Item(2)->pkChanged, true);
    }

    void columnErrorEndsTheProcedure()
    {
        DBPtr db = shopProject();
        // A data type of 99 ends the procedure with a subscript error before anything is written.
        // The pending statements of orders therefore stay.
        db->Tables.Item(2)->Fields.Item(3)->pDataType = 99;
        RecordingHost host;
        generate(*db, host, Overwrite::SkipAll);
        QCOMPARE(host.errors, QStringList{"Error 9: Subscript out of range"});
        QCOMPARE(host.log, QStringLiteral("\r\nGenerating setup.php ..."));
        QVERIFY(!QFileInfo::exists(out("setup.php")));
        QVERIFY(!db->Tables.Item(2)->AlterSQL.isEmpty());
    }

    // A changed key in a table that has no key field gets no ADD PRIMARY
    // KEY naming another table's field.
    void changedKeyWithoutKeyField()
    {
        DBPtr db = minimalProject();
        // notes has only a TEXT field and no key field. Its pkChanged must therefore add nothing,
        // leaving only its own DROP PRIMARY KEY in the array.
        MyTable &t2 = *db->Tables.Add("Notes", "notes");
        t2.Fields.Add({.Name = "body", .Caption = "Body", .pDataType = Dt::Text});
        t2.AlterSQL = "ALTER TABLE `notes` DROP PRIMARY KEY;;";
        t2.pkChanged = true;
        RecordingHost host;
        generate(*db, host);
        QCOMPARE(setupCalls(readText(out("setup.php"))).last(),
                 QStringLiteral("setupTable(\"notes\", \"create table if not exists `notes` ( `body` TEXT )\", "
                                "array(\"ALTER TABLE `notes` DROP PRIMARY KEY\"));"));
    }

    // An upload field's column gets a key, so that whether a record names a
    // file is looked up: a text longer than any row format keys whole by its
    // first 191 characters; a unique or primary column has its key already.
    void uploadKeys_data()
    {
        // The rows trace the 191 bound. VARCHAR(191) is keyed whole. VARCHAR(192), CHAR(255), TEXT
        // and BLOB are keyed by their first 191 characters. A unique column gets unique() instead
        // of a key, and a field without upload gets no key.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QString>("column");
        QTest::newRow("short text") << int(Dt::VarChar) << 191 << false << true << R"(`f` VARCHAR(191) , key(`f`))";
        QTest::newRow("longer text") << int(Dt::VarChar) << 192 << false << true << R"(`f` VARCHAR(192) , key(`f`(191)))";
        QTest::newRow("long fixed text") << int(Dt::Char) << 255 << false << true << R"(`f` CHAR(255) , key(`f`(191)))";
        QTest::newRow("TEXT") << int(Dt::Text) << 0 << false << true << R"(`f` TEXT , key(`f`(191)))";
        QTest::newRow("BLOB") << int(Dt::Blob) << 0 << false << true << R"(`f` BLOB , key(`f`(191)))";
        QTest::newRow("unique") << int(Dt::VarChar) << 60 << true << true << R"(`f` VARCHAR(60) , unique(`f`))";
        QTest::newRow("no upload") << int(Dt::VarChar) << 60 << false << false << R"(`f` VARCHAR(60) )";
    }
    void uploadKeys()
    {
        QFETCH(int, type);
        QFETCH(int, length);
        QFETCH(bool, unique);
        QFETCH(bool, upload);
        QFETCH(QString, column);
        DBPtr db = minimalProject();
        // The new field f follows id and title in items, so its column text ends the create
        // statement.
        db->Tables.Item(1)->Fields.Add({.Name = "f", .Caption = "F", .pUnique = unique, .pDataType = qint32(type),
                                        .pLength = qint16(length), .pAllowImageUpload = upload});
        RecordingHost host;
        generate(*db, host);
        QCOMPARE(setupCalls(readText(out("setup.php"))).first(),
                 QStringLiteral("setupTable(\"items\", \"create table if not exists `items` ( `id` INT(11) not null "
                                "auto_increment , primary key (`id`), `title` VARCHAR(50) , ")
                     + column + QStringLiteral(")\");"));
    }

    // Applications of earlier versions kept their marks in a table named
    // request_marks: a project table of that name, in any letter case, is
    // preceded by the removal of that table where it is certainly the old
    // one. Other tables are set up as before.
    void oldMarkTable_data()
    {
        // The case-insensitive match makes Request_MARKS count. A name that only starts with
        // request_marks, or a different name, gets no removal.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("preceded");
        QTest::newRow("the old name") << "request_marks" << true;
        QTest::newRow("in other letter case") << "Request_MARKS" << true;
        QTest::newRow("a longer name") << "request_marks2" << false;
        QTest::newRow("another name") << "marks" << false;
    }
    void oldMarkTable()
    {
        QFETCH(QString, name);
        QFETCH(bool, preceded);
        DBPtr db = minimalProject();
        MyTable &t = *db->Tables.Add(name, name);
        // The project's own mark table: a VARCHAR(20) primary key, which differs from the column
        // the removal checks for.
        t.Fields.Add({.Name = "mark", .Caption = "Mark", .pPrimaryKey = true, .pDataType = Dt::VarChar, .pLength = 20, .pNotNull = true});
        RecordingHost host;
        generate(*db, host);
        const QString text = readText(out("setup.php"));
        // The removal names request_marks in lower case whatever the project table's case, since
        // both preceded rows expect this same text.
        const QString removal = QStringLiteral(
            "\t// the application kept its marks in a table of this name once: it goes,\r\n"
            "\t// so that the project's table is made, when it is certainly that one\r\n"
            "\t// (InnoDB, its only column the mark's and its primary key, each row a\r\n"
            "\t// mark); names as the server keeps them, letter case and all\r\n"
            "\tif(($res=@mysql_query(\"select 1 from information_schema.tables where table_schema=database() "
            "and table_name=binary 'request_marks' and engine=binary 'InnoDB'\"\r\n"
            "\t\t.\" and (select group_concat(concat_ws(' ', column_name, column_type, collation_name, is_nullable)) "
            "from information_schema.columns where table_schema=database() and table_name=binary 'request_marks')"
            "=binary 'mark char(40) ascii_bin NO'\"\r\n"
            "\t\t.\" and (select group_concat(concat_ws(' ', index_name, seq_in_index, column_name, sub_part)) "
            "from information_schema.statistics where table_schema=database() and table_name=binary 'request_marks')"
            "=binary 'PRIMARY 1 mark'\")) && @mysql_fetch_row($res)\r\n"
            "\t\t&& ($res=@mysql_query(\"select 1 from request_marks where mark not regexp '^[0-9a-f]{40}\\$' limit 1\")) && !@mysql_fetch_row($res)){\r\n"
            "\t\t@mysql_query(\"drop table request_marks\");\r\n"
            "\t}\r\n");
        // The removal appears once at most, and directly before that table's setupTable call.
        QCOMPARE(text.count(removal), preceded ? 1 : 0);
        if (preceded)
            QVERIFY(text.contains(removal + QStringLiteral("\tsetupTable(\"") + name + u'"'));
        // The removal nests escaped quotes and an escaped $ in a regexp, so the file is linted
        // under PHP.
        const QString lint = phpLintFailure(out("setup.php"));
        QVERIFY2(lint.isEmpty(), qPrintable(lint));
    }

    // Defaults with backslashes, quotes and dollar signs reach MySQL exactly
    // as the column definition wrote them; posted connection values come
    // back unchanged from config.php and show escaped in the page.
    void generatedScriptUnderPhp()
    {
        DBPtr db = minimalProject();
        MyTable &t = *db->Tables.Item(1);
        // The default mixes a backslash, both quote kinds, $ and {$x}, each of which PHP treats
        // specially inside double-quoted strings.
        MyField &odd = *t.Fields.Add({.Name = "odd", .Caption = "Odd", .pDataType = Dt::VarChar, .pLength = 30,
                                      .pDefault = QStringLiteral("a\\b'c\"d$e {$x}")});
        // This statement is never sent in the runs below: the count query fails there because
        // TABLES_EXIST is unset, so only the table is created.
        t.AlterSQL = "ALTER TABLE `items` ADD `odd` VARCHAR(30) default 'it\\'s $5 \\\\' ;;";
        RecordingHost host;
        generate(*db, host);
        // The expected create text is built with ColumnDefinition, so the odd default is compared
        // with exactly what the definition writes.
        const QString expectedCreate = "create table if not exists `items` ( `id` INT(11) not null auto_increment , "
                                       "primary key (`id`), `title` VARCHAR(50) , `odd` "
                                       + ColumnDefinition(odd, false) + ")";

        const QString lint = phpLintFailure(out("setup.php"));
        QVERIFY2(lint.isEmpty(), qPrintable(lint));

        // First call: nothing posted, the form is shown without an error line.
        PhpRun first = runSetup(out(), posted("", "", "", ""), {{"CONNECT_FAILS", "1"}});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.output.contains("name=\"dbServer\""));
        QVERIFY(!first.output.contains("color: red;"));
        QVERIFY(!QFileInfo::exists(out("config.php")));

        // Values posted as arrays count as empty.
        const QJsonObject arrays{{"dbServer", QJsonArray{"h"}}, {"dbUsername", QJsonArray{}},
                                 {"dbPassword", QJsonObject{{"a", "b"}}}, {"dbDatabase", QJsonArray{"d"}}};
        // Array or object values count as empty, so the form appears again without an error.
        PhpRun arrayRun = runSetup(out(), arrays, {{"CONNECT_FAILS", "1"}});
        QCOMPARE(arrayRun.exitCode, 0);
        QVERIFY(arrayRun.output.contains("name=\"dbServer\""));
        QVERIFY(!arrayRun.output.contains("color: red;"));

        // A database name that cannot be created is echoed escaped.
        PhpRun bad = runSetup(out(), posted("db.host", "u", "p", "<b>x`y"), {{"FAIL_MATCHING", "create database"}});
        QVERIFY(bad.output.contains("&lt;b&gt;x`y"));
        QVERIFY(!bad.output.contains("<b>x`y"));
        QCOMPARE(bad.queries, QStringList{"create database `<b>x``y`"});

        // Tables missing: created with the exact statement; values with
        // \ " $ survive config.php.
        const QString password = QStringLiteral("p\"a$s\\s'{$w}");
        // DB_EXISTS is unset, so the first select_db fails and the database is created. The count
        // query then fails, so items is created with the exact statement.
        PhpRun ok = runSetup(out(), posted("db.host", "us$er", password, "shop"));
        QCOMPARE(ok.exitCode, 0);
        QCOMPARE(ok.queries, QStringList({"create database `shop`", "select count(1) from `items`", expectedCreate}));
        QVERIFY(QFileInfo::exists(out("setup.md5")));
        // config.php is included by a separate PHP process, and its four variables are printed as
        // JSON to compare them with the posted values character for character.
        QProcess cfg;
        cfg.setWorkingDirectory(out());
        cfg.start(QStringLiteral(PHP_EXECUTABLE),
                  {"-n", "-r", "include 'config.php'; echo json_encode(array($dbServer, $dbUsername, $dbPassword, "
                               "$dbDatabase));"});
        QVERIFY(cfg.waitForFinished(30000));
        QCOMPARE(QJsonDocument::fromJson(cfg.readAllStandardOutput()).array(),
                 QJsonArray({"db.host", "us$er", password, "shop"}));

        // Without the digest (a regenerated setup.php, a set-up stopped
        // half-way) other connection data change nothing; the same data go on.
        const QByteArray config = readBytes(out("config.php"));
        // Removing the digest allows the set-up to run again. The existing config.php then rejects
        // any different host, database, password or trailing space, runs no query and leaves both
        // files as they were.
        QVERIFY(QFile::remove(out("setup.md5")));
        for (const QJsonObject &other : {posted("evil.host", "us$er", password, "shop"), posted("db.host", "us$er", password, "other"),
                                         posted("db.host", "us$er", "", "shop"), posted("db.host", "us$er", password, "shop ")}) {
            PhpRun taken = runSetup(out(), other);
            QCOMPARE(taken.exitCode, 0);
            QVERIFY2(taken.output.contains("The connection data differ from those in config.php. To change them, delete "
                                           "config.php on the server and run the set-up again."),
                     qPrintable(taken.output));
            QVERIFY(taken.queries.isEmpty());
            QCOMPARE(readBytes(out("config.php")), config);
            QVERIFY(!QFileInfo::exists(out("setup.md5")));
        }
        // The same connection data as in config.php run the whole set-up again and write the
        // digest once more.
        PhpRun same = runSetup(out(), posted("db.host", "us$er", password, "shop"));
        QCOMPARE(same.queries, QStringList({"create database `shop`", "select count(1) from `items`", expectedCreate}));
        QCOMPARE(readBytes(out("config.php")), config);
        QVERIFY(QFileInfo::exists(out("setup.md5")));

        // Run-once guard: the digest matches, nothing is touched.
        PhpRun again = runSetup(out(), posted("db.host", "u", "p", "shop"));
        QVERIFY(again.queries.isEmpty());
        QVERIFY(again.output.contains("Set-up was already performed on"));
    }

    void pendingStatementsUnderPhp()
    {
        DBPtr db = minimalProject();
        MyTable &t = *db->Tables.Item(1);
        // Two pending statements. The first keeps its \' and \\, which must reach MySQL unchanged.
        t.AlterSQL = "ALTER TABLE `items` ADD `c` VARCHAR(9) default 'it\\'s $5 \\\\' ;;ALTER TABLE `items` DROP `d`;;";
        RecordingHost host;
        generate(*db, host);

        // One statement fails: reported, the next one still runs, and the
        // digest is not written so that the set-up can be repeated.
        PhpRun r = runSetup(out(), posted("h", "u", "p", "shop"), {{"DB_EXISTS", "1"}, {"TABLES_EXIST", "1"},
                                                                    {"FAIL_MATCHING", "DROP"}});
        // The ";;" marks are removed, while the trailing space of the first statement is kept.
        QCOMPARE(r.queries, QStringList({"select count(1) from `items`",
                                         "ALTER TABLE `items` ADD `c` VARCHAR(9) default 'it\\'s $5 \\\\' ",
                                         "ALTER TABLE `items` DROP `d`"}));
        QVERIFY(r.output.contains("Table 'items' exists and holds 7 records."));
        QVERIFY(r.output.contains("<font color=red>Failed</font><br><font color=red>MySQL said: stub error</font>"));
        QVERIFY(r.output.contains("<font color=green>OK</font>"));
        QVERIFY(!QFileInfo::exists(out("setup.md5")));

        // Because the failed run left no digest, the run-once guard does not stop this run. All
        // three queries are sent and the digest is written.
        PhpRun fine = runSetup(out(), posted("h", "u", "p", "shop"), {{"DB_EXISTS", "1"}, {"TABLES_EXIST", "1"}});
        QCOMPARE(fine.queries.size(), 3);
        QVERIFY(QFileInfo::exists(out("setup.md5")));
    }
};

QTEST_GUILESS_MAIN(TestSetupScript)
#include "tst_setupscript.moc"
