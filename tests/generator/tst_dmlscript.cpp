// The record scripts «t»_dml.php: their frame and lines, and what the
// generated insert(), update(), delete() and form() do when PHP runs them
// against stand-ins for lib.php, the MySQL functions and datalist.php.
#include "fixtures.h"
#include "support/phplint.h"
#include "testhost.h"

#include "generator/dmlscript.h"
#include "datalist/datalist.h"
#include "generator/generators.h"
#include "platform/cp1252.h"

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

// Builds the record script for one table of the model by preparing a generation run in the system
// temporary folder. The log host and the empty style table are thrown away, since only the
// returned text is checked. Table indices start at 1 here: the two-table projects use 1 and 2.
QString script(MyDB &db, int tableIndex = 1)
{
    RecordingHost host;
    StyleTable styles;
    GenerationRun run(db, styles, host);
    prepareRun(run, QDir::tempPath());
    return BuildDMLScript(run, *db.Tables.Item(tableIndex));
}

// The generated scripts end each line with CRLF, so splitting on it gives bare lines. A text that
// ends in CRLF yields a last empty element.
QStringList linesOf(const QString &text) { return text.split(QStringLiteral("\r\n")); }

// The text of one function, from its line up to the closing brace at the
// left margin.
QString functionText(const QString &text, const QString &name)
{
    // The opening parenthesis keeps a name from matching a longer function name that starts with
    // it. A missing function gives an empty text.
    const qsizetype start = text.indexOf(QStringLiteral("function ") + name + u'(');
    if (start < 0)
        return {};
    // Bodies are indented with tabs, so the first CRLF, brace, CRLF after the start is the brace
    // at the left margin that closes this function.
    const qsizetype end = text.indexOf(QStringLiteral("\r\n}\r\n"), start);
    // The 5 covers "\r\n}\r\n", so the text ends with its closing brace and line end. With no
    // closing brace found, everything from the start is taken.
    return text.mid(start, end < 0 ? -1 : end - start + 5);
}

// A one-table project; the key is an INT auto-increment field "id".
DBPtr oneTable(const QString &name = QStringLiteral("t"))
{
    auto db = std::make_shared<MyDB>();
    db->DBName = QStringLiteral("db");
    // Format 1 makes date selectors use "ymd", as formSelectors shows by switching a project to
    // it.
    db->DateFormat = Variant(1);
    db->DateSeparator = Variant(1);
    // The second argument is the name used in SQL: statements read "insert into t".
    MyTable &t = *db->Tables.Add(QStringLiteral("T"), name);
    // Tests that need a posted key clear pAutoIncrement on this field. Without that, insert()
    // leaves the key out and returns mysql_insert_id().
    t.Fields.Add({.Name = QStringLiteral("id"), .Caption = QStringLiteral("ID"), .pPrimaryKey = true,
                  .pDataType = Dt::Int, .pLength = 11, .pNotNull = true, .pAutoIncrement = true});
    return db;
}

// Shorthand for a reference to table i of a project. The default is the first table.
MyTable &table(const DBPtr &db, int i = 1) { return *db->Tables.Item(i); }

// Every kind of field the record script treats differently, in two tables.
DBPtr everyKind()
{
    auto db = std::make_shared<MyDB>();
    db->DBName = QStringLiteral("db");
    // Format 2 gives "dmy" date selectors, as formSelectors checks.
    db->DateFormat = Variant(2);
    db->DateSeparator = Variant(1);
    MyTable &t = *db->Tables.Add(QStringLiteral("Things"), QStringLiteral("things"));
    // The caption holds a double quote and a dollar, which must be escaped where it lands inside a
    // double-quoted PHP string.
    t.Fields.Add({.Name = QStringLiteral("code"), .Caption = QStringLiteral("Code \"$x\""), .pPrimaryKey = true,
                  .pDataType = Dt::VarChar, .pLength = 10, .pNotNull = true});
    t.Fields.Add({.Name = QStringLiteral("born"), .Caption = QStringLiteral("Born"), .pDataType = Dt::Date,
                  .pNotNull = true});
    // A not-null text field with a value list. The ";;" separated items hold a double quote, a
    // dollar and a backslash, so the explode() lines show all three escapes.
    MyField &kind = *t.Fields.Add({.Name = QStringLiteral("kind"), .Caption = QStringLiteral("Kind"),
                                   .pDataType = Dt::VarChar, .pLength = 20, .pNotNull = true});
    kind.CSValueList = QStringLiteral("a\"b;;c$d;;e\\f");
    // A lookup of the table into itself, keyed and shown by "code". The form builds a DataCombo
    // for it.
    MyField &parent = *t.Fields.Add({.Name = QStringLiteral("parent"), .Caption = QStringLiteral("Parent"),
                                     .ParentTable = QStringLiteral("things"), .ParentIDField = QStringLiteral("code"),
                                     .ParentCaptionField = QStringLiteral("code"), .pDataType = Dt::VarChar,
                                     .pLength = 10});
    parent.pDetailImage = true;   // image beside its selector: still posted
    // An upload that is shown as an image, removes its files and keeps the uploaded name. Its file
    // types hold an apostrophe, which must be escaped inside a single-quoted PHP string.
    MyField &pic = *t.Fields.Add({.Name = QStringLiteral("pic"), .Caption = QStringLiteral("Picture"),
                                  .pDataType = Dt::VarChar, .pLength = 100});
    pic.pAllowImageUpload = true;
    pic.pDetailImage = true;
    pic.pDeleteFiles = true;
    pic.pNoFileRename = true;
    pic.pUploadFileTypes = QStringLiteral("jpg|it's");
    // A read-only upload shown as a link, limited to "pdf".
    MyField &doc = *t.Fields.Add({.Name = QStringLiteral("doc"), .Caption = QStringLiteral("Document"),
                                  .pDataType = Dt::VarChar, .pLength = 100});
    doc.pAllowImageUpload = true;
    doc.pReadOnly = true;
    doc.pDetailLink = true;
    doc.pUploadFileTypes = QStringLiteral("pdf");
    // Shown only as a link, so it is not posted even though it is required.
    MyField &shown = *t.Fields.Add({.Name = QStringLiteral("shown"), .Caption = QStringLiteral("Shown"),
                                    .pDataType = Dt::VarChar, .pLength = 100, .pNotNull = true});
    shown.pDetailLink = true;
    // Hidden in the detail view, so it is neither read from the request nor checked.
    MyField &secret = *t.Fields.Add({.Name = QStringLiteral("secret"), .Caption = QStringLiteral("Secret"),
                                     .pDataType = Dt::VarChar, .pLength = 10, .pNotNull = true});
    secret.pHideInDetailView = true;
    // Read-only: its required flag gives no check.
    MyField &fixed = *t.Fields.Add({.Name = QStringLiteral("fixed"), .Caption = QStringLiteral("Fixed"),
                                    .pDataType = Dt::VarChar, .pLength = 10, .pNotNull = true});
    fixed.pReadOnly = true;
    // The caption has an apostrophe and a backslash. The default has an apostrophe, double quotes,
    // a dollar and a trailing backslash, so modelTextIsEscaped can follow both escaping steps.
    t.Fields.Add({.Name = QStringLiteral("note"), .Caption = QStringLiteral("It's \\ note"), .pDataType = Dt::VarChar,
                  .pLength = 30, .pDefault = QStringLiteral("O'Neil \"$HOME\" C:\\"), .pNotNull = true});
    // The apostrophe is escaped where the label replaces the title placeholder in a single-quoted
    // string.
    t.DetailViewLabel = QStringLiteral("Thing's details");
    t.AllowUpdate = true;

    // A table whose only field is an auto-increment key, so insert() stores nothing from the
    // request ("nothing stored" in syntax_data).
    MyTable &e = *db->Tables.Add(QStringLiteral("Counters"), QStringLiteral("counters"));
    e.Fields.Add({.Name = QStringLiteral("id"), .Caption = QStringLiteral("ID"), .pPrimaryKey = true,
                  .pDataType = Dt::Int, .pLength = 11, .pNotNull = true, .pAutoIncrement = true});
    return db;
}

// ----- the PHP harness -----

// The stand-ins and the reporting (beside this file), datalist.php's own
// escaping function, which the form's values go through, and compat.php's
// text functions that it and the record script call.
QByteArray harness()
{
    // Both files are read from the source tree through the source-folder macro, so the tests do
    // not depend on the working directory.
    QFile f(QStringLiteral(TESSARON_SOURCE_DIR "/tests/generator/dmlscript_harness.php"));
    QFile compatFile(QStringLiteral(TESSARON_SOURCE_DIR "/resources/files/compat.php"));
    // An empty harness makes runPhp write an empty h.php. PHP then prints no report, and the run
    // fails with "missing report" output as its error.
    if (!f.open(QIODevice::ReadOnly) || !compatFile.open(QIODevice::ReadOnly))
        return {};
    // HTMLEscape() is cut out of a data-list script generated with default settings, so the form's
    // escaping runs exactly as generated.
    const QString datalist = BuildDataListScript({});
    const qsizetype from = datalist.indexOf(QStringLiteral("function HTMLEscape("));
    // As in functionText, the first left-margin brace after the start ends the function. The +5
    // below keeps that brace and its line end.
    const qsizetype to = datalist.indexOf(QStringLiteral("\r\n}\r\n"), from);
    const QByteArray compat = compatFile.readAll();
    // The compat slice runs from the text-functions marker up to, but not including, the
    // MySQL-functions marker.
    const qsizetype textFrom = compat.indexOf("\t// Text between the pages and the server.");
    const qsizetype textTo = compat.indexOf("\t// The MySQL client functions over mysqli.");
    // A failed search gives -1, and textTo < textFrom also catches a missing second marker, so any
    // lost marker returns an empty harness instead of a wrong slice.
    if (from < 0 || to < 0 || textFrom < 0 || textTo < textFrom)
        return {};
    // Harness first, then HTMLEscape(), then the compat text functions, each on its own line. The
    // generated function is converted with toLatin1 to join the byte arrays.
    return f.readAll() + '\n' + datalist.mid(from, to + 5 - from).toLatin1() + '\n' + compat.mid(textFrom, textTo - textFrom);
}

// What runPhp decodes from one PHP run. When error is set, the other fields are left at their
// defaults.
struct PhpRun {
    QString output;            // what the page printed before the report
    QStringList statements;    // every sql() statement in order
    QStringList filesAtSql;    // the upload folder's files at each statement
    QStringList uploads;       // "name max types keep|rename" per PrepareUploadedFile
    QStringList checks;        // "kind limits caption" per value check
    QStringList filesAtCheck;  // the upload folder's files at each check
    qsizetype keptAfter = -1;  // statements run when the request's files were kept
    QString filesAtKeep;       // the upload folder's files then
    QString unlinked;          // the stored files handed to lib.php to remove once the record is stored
    qsizetype lockedAt = -1;   // statements run when the names of the request's files were locked
    QString locks;             // what it asked lib.php to lock: "[kept] table key value [stored] removed"
    // The value the evaluated call returned, as JSON. It is null when the call returns nothing.
    QJsonValue result;
    // Names are comma-joined, e.g. "new.gif,old.gif", and the text is empty when no file is left.
    QString files;             // files left in the folder at the end
    // Set when the run could not be written or PHP failed or printed no report.
    QString error;
};

// One call into the record script, with everything the harness serves to it.
struct PhpCall {
    // A PHP expression evaluated by the harness, e.g. "update('9')" or "form('a\\'b', 0, 1, 1)".
    QString call;
    // Values are strings, or arrays and objects when a test posts name[]-style values.
    QJsonObject post;
    // Keys are the exact statement text sent to sql(). The value is an array for mysql_fetch_row
    // or an object for mysql_fetch_array.
    QJsonObject rows;          // statement -> row
    QJsonObject uploads;       // field -> stored name
    // Each is created in the run's folder with the content "old", so removal shows up in the
    // reported folder listing.
    QStringList files;         // files present before the call
    QString match;             // DataCombo::MatchText after Render()
    QByteArray templateDV;     // the detail-view template
    // Only used to name the detail-view template file.
    QString table = QStringLiteral("t");
    // What get_magic_quotes_gpc() reports. When true, the posted values are given already slashed,
    // as runInsert's second post shows.
    bool magic = false;
    // 0 makes the update look as if its record was deleted meanwhile (runUpdateOfDeletedRecord).
    int matched = 1;           // rows the update statement matched
    // 0 makes the delete look as if another request removed the record first.
    int affected = 1;          // rows the delete statement deleted
};

// Writes the script, the harness, the listed files, the optional template and the call's input
// into a fresh temporary folder. It then runs PHP on h.php with in.json as its argument and
// decodes the report printed after the last "#RESULT#" marker.
PhpRun runPhp(const QString &dmlText, const PhpCall &c)
{
    PhpRun r;
    // The folder and everything PHP left in it go away when this function returns.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        r.error = QStringLiteral("no temporary folder");
        return r;
    }
    // A file of the run that cannot be written ends it with its own error,
    // not with the one PHP gives for a missing or cut file later.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        if (!r.error.isEmpty())
            return;
        QFile f(dir.filePath(name));
        // A short write or a failed flush counts as a failure too. A file that exists but is cut
        // would otherwise reach PHP.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
            r.error = QStringLiteral("cannot write %1: %2").arg(f.fileName(), f.errorString());
    };
    // The script goes to PHP as Windows-1252 bytes, as syntax() writes it for the linter.
    write(QStringLiteral("t.php"), cp1252::encode(dmlText));
    write(QStringLiteral("h.php"), harness());
    for (const QString &f : c.files)
        write(f, "old");
    // No template file is written for an empty template. runForm relies on this to see form() with
    // a missing template.
    if (!c.templateDV.isEmpty())
        write(c.table + QStringLiteral("_templateDV.html"), c.templateDV);
    // Everything the harness needs travels in one JSON file: the folder, the request, canned rows,
    // uploads, the call and the row counts.
    QJsonObject in{{QStringLiteral("dir"), dir.path()},      {QStringLiteral("post"), c.post},
                   {QStringLiteral("rows"), c.rows},         {QStringLiteral("uploads"), c.uploads},
                   {QStringLiteral("call"), c.call},         {QStringLiteral("match"), c.match},
                   {QStringLiteral("magic"), c.magic},    {QStringLiteral("matched"), c.matched},
                   {QStringLiteral("affected"), c.affected}};
    write(QStringLiteral("in.json"), QJsonDocument(in).toJson());
    // Any write failure ends the run here, before PHP is started.
    if (!r.error.isEmpty())
        return r;

    QProcess php;
    php.start(QStringLiteral(PHP_EXECUTABLE), {dir.filePath(QStringLiteral("h.php")), dir.filePath(QStringLiteral("in.json"))});
    // The run is allowed up to 30 seconds.
    php.waitForFinished(30000);
    const QByteArray out = php.readAllStandardOutput();
    // A non-zero exit puts stderr ahead of stdout in the error, so the PHP message comes first.
    if (php.exitCode() != 0) {
        r.error = QString::fromLatin1(php.readAllStandardError() + out);
        return r;
    }
    // The last marker is taken, so page output that happens to contain the text cannot cut the
    // report short. The marker with its newline is 9 characters, which the mid() below skips.
    const qsizetype mark = out.lastIndexOf("\n#RESULT#");
    if (mark < 0) {
        // PHP exited normally but printed no report. Its output and stderr become the error.
        r.error = QString::fromLatin1(out + php.readAllStandardError());
        return r;
    }
    // Everything the page printed before the report, e.g. "refused 'Name'" or an error div.
    r.output = QString::fromLatin1(out.left(mark));
    const QJsonObject rep = QJsonDocument::fromJson(out.mid(mark + 9)).object();
    // Trace entries arrive in the order the script acted. Each entry has one key that tells its
    // kind, so the statements, checks, keep and lock can be placed against each other.
    for (const QJsonValue &e : rep.value(QStringLiteral("trace")).toArray()) {
        const QJsonObject o = e.toObject();
        if (o.contains(QStringLiteral("sql"))) {
            r.statements << o.value(QStringLiteral("sql")).toString();
            // Each statement's folder listing is kept beside it, so filesAtSql.last() is the
            // folder as the last statement ran.
            r.filesAtSql << o.value(QStringLiteral("files")).toString();
        } else if (o.contains(QStringLiteral("check"))) {
            r.checks << o.value(QStringLiteral("check")).toString();
            r.filesAtCheck << o.value(QStringLiteral("files")).toString();
        } else if (o.contains(QStringLiteral("keep"))) {
            // Records how many statements had run when the files were kept. For example, 1 in
            // runInsert means after the single insert.
            r.keptAfter = r.statements.size();
            r.filesAtKeep = o.value(QStringLiteral("keep")).toString();
            r.unlinked = o.value(QStringLiteral("unlink")).toString();
        } else if (o.contains(QStringLiteral("lock"))) {
            // Only the first lock sets lockedAt. locks holds the text of the last one.
            if (r.lockedAt < 0)
                r.lockedAt = r.statements.size();
            r.locks = o.value(QStringLiteral("lock")).toString();
        } else {
            // Any entry without the keys above is read as an upload entry.
            r.uploads << o.value(QStringLiteral("upload")).toString();
        }
    }
    r.result = rep.value(QStringLiteral("result"));
    r.files = rep.value(QStringLiteral("files")).toString();
    return r;
}

// Builds a flat post from literal pairs, read as UTF-8. Posts with array values are built as
// QJsonObject directly instead.
QJsonObject post(std::initializer_list<std::pair<const char *, const char *>> values)
{
    QJsonObject o;
    for (const auto &[k, v] : values)
        o.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return o;
}

// Every test that runs PHP skips itself when the configured executable is not there. The text-only
// tests still run.
bool phpAvailable() { return QFileInfo(QStringLiteral(PHP_EXECUTABLE)).isExecutable(); }

} // namespace

// QtTest runs each private slot as a test, and each _data slot supplies rows to the slot of the
// same name. The first group inspects generated text. The run* group executes the script through
// runPhp.
class TestDmlScript : public QObject {
    Q_OBJECT

private slots:
    void frameAndLog();
    void missingKeyRaises();
    void syntax_data();
    void syntax();

    void insertStatement_data();
    void insertStatement();
    void keyAndRequiredChecks_data();
    void keyAndRequiredChecks();
    void requestValues();
    void valueChecks_data();
    void valueChecks();
    void modelTextIsEscaped();

    void deleteChildBlocks();
    void updateStatement_data();
    void updateStatement();
    void uploadLines();

    void formSelectors();
    void formPlaceholders();

    void runInsert();
    void runInsertRequiredOnlyWhenPosted();
    void runArrayValuesCountAsEmpty();
    void runInsertEmptyTable();
    void runSelectedIdEscaped_data();
    void runSelectedIdEscaped();
    void runNumericKeyRefusesText_data();
    void runNumericKeyRefusesText();
    void runDeleteRemovesFilesAfterRecord();
    void runDeleteRefusedKeepsFiles();
    void runUpdateUploads_data();
    void runUpdateUploads();
    void runRefusedValueStopsEverything_data();
    void runRefusedValueStopsEverything();
    void runRequiredUploadKeepsItsFile();
    void runUpdateOfDeletedRecord();
    void runForm();
};

void TestDmlScript::frameAndLog()
{
    // The shop project gives two tables, customers and orders, so two files and two log entries
    // are expected.
    DBPtr db = shopProject();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingHost host;
    StyleTable styles;
    GenerationRun run(*db, styles, host);
    prepareRun(run, dir.path());
    // This writes the files into the prepared folder, unlike BuildDMLScript, which only returns
    // text.
    GenerateDMLScripts(run);

    // Each entry starts with CRLF, and the tables are logged in model order: customers, then
    // orders.
    QCOMPARE(host.log, QStringLiteral("\r\nGenerating customers_dml.php ... Done.\r\nGenerating orders_dml.php ... Done."));
    QFile f(dir.filePath(QStringLiteral("orders_dml.php")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray head = "<?php\r\n\r\n// Data functions for table orders\r\n\r\n"
                            "// This script and data application were generated by Tessaron 3.0 on 12/10/2026 at 10:11:50\r\n"
                            "// Download Tessaron for free from ";
    // The head is compared up to the start of the download line, including the run's fixed stamp
    // line.
    QVERIFY(bytes.startsWith(head));
    QVERIFY(bytes.contains("\r\n\r\nfunction insert()\r\n{\r\n"));
    QVERIFY(bytes.endsWith("\r\n\treturn $templateCode;\r\n}\r\n?>"));
    // Every LF is part of a CRLF, so no bare line end slipped into the file.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // insert, delete, update, form in this order
    const qsizetype i = bytes.indexOf("function insert()"), d = bytes.indexOf("function delete("),
                    u = bytes.indexOf("function update("), fo = bytes.indexOf("function form(");
    // i > 0 also proves insert() was found. The rest fixes the order of the four functions.
    QVERIFY(i > 0 && i < d && d < u && u < fo);
    // Functions are separated by a blank line, and these are their exact signatures, including
    // form()'s defaults.
    QVERIFY(bytes.contains("}\r\n\r\nfunction delete($selected_id)\r\n"));
    QVERIFY(bytes.contains("}\r\n\r\nfunction update($selected_id)\r\n"));
    QVERIFY(bytes.contains("}\r\n\r\nfunction form($selected_id = \"\", $AllowUpdate = 1, $AllowInsert = 1, $AllowDelete = 1)\r\n"));
    // The run gave the host a chance to process events while generating.
    QVERIFY(host.processEventsCalls > 0);
}

void TestDmlScript::missingKeyRaises()
{
    DBPtr db = oneTable();
    // Clearing the only key flag leaves the table without a key, which BuildDMLScript must refuse.
    table(db).Fields.Item(1)->pPrimaryKey = false;
    try {
        script(*db);
        // Reached only if script() returned without throwing.
        QFAIL("no error raised");
    } catch (const RuntimeError &e) {
        // The error is identified by its number, 91.
        QCOMPARE(e.number(), 91);
    }
}

void TestDmlScript::syntax_data()
{
    // 0 is the shop project, 1 the minimal one and 2 everyKind. The table index picks the table
    // within it.
    QTest::addColumn<int>("project");
    QTest::addColumn<int>("tableIndex");
    QTest::newRow("shop customers") << 0 << 1;
    QTest::newRow("shop orders") << 0 << 2;
    QTest::newRow("minimal") << 1 << 1;
    QTest::newRow("every kind") << 2 << 1;
    QTest::newRow("nothing stored") << 2 << 2;
}

void TestDmlScript::syntax()
{
    if (!phpAvailable())
        QSKIP("php not found");
    QFETCH(int, project);
    QFETCH(int, tableIndex);
    // Maps the project column to its builder.
    DBPtr db = project == 0 ? shopProject() : project == 1 ? minimalProject() : everyKind();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t_dml.php"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written as Windows-1252, as runPhp does, so the linter sees the same bytes PHP would.
    f.write(cp1252::encode(script(*db, tableIndex)));
    f.close();
    // An empty text means the script passed the lint.
    const QString lint = phpLintFailure(path);
    QVERIFY2(lint.isEmpty(), qPrintable(lint));
}

void TestDmlScript::insertStatement_data()
{
    // Each row gives the exact insert statement line and the line that must follow it. The test
    // also checks that the line before it is a lone tab.
    QTest::addColumn<DBPtr>("db");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("result");

    {
        DBPtr db = oneTable();
        table(db).Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                              .pLength = 10});
        table(db).Fields.Add({.Name = QStringLiteral("b"), .Caption = QStringLiteral("B"), .pDataType = Dt::Int,
                              .pLength = 10});
        // Each value is quoted when non-empty and written as NULL otherwise, e.g. $a = "x" gives
        // 'x' and $a = "" gives NULL. The auto-increment key is left out and the result is
        // mysql_insert_id().
        QTest::newRow("two plain fields") << db
            << R"~(	sql("insert into t (a, b) values (" . (($a != "") ? "'$a'" : "NULL") . ", " . (($b != "") ? "'$b'" : "NULL") . ")");)~"
            << "\treturn mysql_insert_id();";
    }
    {
        DBPtr db = oneTable();
        table(db).Fields.Item(1)->pAutoIncrement = false;
        // A posted key is stored like any value, and insert() returns the posted key itself
        // through compat_posted_text().
        QTest::newRow("key not auto-increment is stored")
            << db << R"~(	sql("insert into t (id) values (" . (($id != "") ? "'$id'" : "NULL") . ")");)~" << "\treturn compat_posted_text($id);";
    }
    // Nothing to store gives an empty column list and value list.
    QTest::newRow("only an auto-increment key")
        << oneTable() << "\tsql(\"insert into t () values ()\");" << "\treturn mysql_insert_id();";
    {
        DBPtr db = oneTable();
        MyTable &t = table(db);
        t.Fields.Add({.Name = QStringLiteral("ro"), .Caption = QStringLiteral("RO"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pReadOnly = true});
        t.Fields.Add({.Name = QStringLiteral("hid"), .Caption = QStringLiteral("H"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pHideInDetailView = true});
        t.Fields.Add({.Name = QStringLiteral("img"), .Caption = QStringLiteral("I"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pDetailImage = true});
        t.Fields.Add({.Name = QStringLiteral("lnk"), .Caption = QStringLiteral("L"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pDetailLink = true});
        MyField &up = *t.Fields.Add({.Name = QStringLiteral("up"), .Caption = QStringLiteral("U"),
                                     .pDataType = Dt::VarChar, .pLength = 10});
        up.pAllowImageUpload = true;
        up.pDetailImage = true;
        // Read-only, hidden, image-only and link-only fields are not posted, so only the upload
        // remains. Its statement is followed by saving the insert id into $key, not by a return,
        // because the file work comes after.
        QTest::newRow("only posted fields")
            << db << R"~(	sql("insert into t (up) values (" . (($up != "") ? "'$up'" : "NULL") . ")");)~"
            << "\t$key = mysql_insert_id();";
    }
    {
        DBPtr db = oneTable();
        table(db).Fields.Item(1)->pAutoIncrement = false;
        table(db).Fields.Add({.Name = QStringLiteral("up"), .Caption = QStringLiteral("U"), .pDataType = Dt::VarChar,
                              .pLength = 10, .pAllowImageUpload = true});
        // With an upload and a posted key, keeping the request's files follows the statement
        // directly.
        QTest::newRow("upload, key not auto-increment")
            << db << R"~(	sql("insert into t (id, up) values (" . (($id != "") ? "'$id'" : "NULL") . ", " . (($up != "") ? "'$up'" : "NULL") . ")");)~"
            << "\tKeepUploadedFiles();";
    }
}

void TestDmlScript::insertStatement()
{
    QFETCH(DBPtr, db);
    QFETCH(QString, statement);
    QFETCH(QString, result);
    const QStringList lines = linesOf(functionText(script(*db), QStringLiteral("insert")));
    const qsizetype at = lines.indexOf(statement);
    // at > 0 proves the line was found and is not the first line, so the line above it exists.
    QVERIFY2(at > 0, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.value(at - 1), QStringLiteral("\t"));
    QCOMPARE(lines.value(at + 1), result);
}

void TestDmlScript::keyAndRequiredChecks_data()
{
    QTest::addColumn<QString>("setup");
    // Whether insert() checks the field as required.
    QTest::addColumn<bool>("required");
    // update() keeps an upload's file when none is sent: no check for it.
    QTest::addColumn<bool>("requiredOnUpdate");

    // Setup words are matched as substrings of the setup text, so one row can combine them ("image
    // lookup"). A word must not occur inside another row's words.
    QTest::newRow("plain") << "" << true << true;
    QTest::newRow("read-only") << "ro" << false << false;
    QTest::newRow("hidden in detail view") << "hidden" << false << false;
    QTest::newRow("auto-increment") << "ai" << false << false;
    QTest::newRow("image only") << "image" << false << false;
    QTest::newRow("link only") << "link" << false << false;
    // An image beside a lookup selector is still posted, so it is still required.
    QTest::newRow("image beside a lookup") << "image lookup" << true << true;
    // An upload shown as an image is required on insert. update() keeps the stored file when none
    // is sent, so it has no such check there.
    QTest::newRow("upload shown as image") << "image upload" << true << false;
}

void TestDmlScript::keyAndRequiredChecks()
{
    QFETCH(QString, setup);
    QFETCH(bool, required);
    QFETCH(bool, requiredOnUpdate);
    DBPtr db = oneTable();
    MyTable &t = table(db);
    // A posted key gets its own empty check with 'pkfield empty'.
    t.Fields.Item(1)->pAutoIncrement = false;
    MyField &f = *t.Fields.Add({.Name = QStringLiteral("n"), .Caption = QStringLiteral("Name"),
                                .pDataType = Dt::VarChar, .pLength = 10, .pNotNull = true});
    f.pReadOnly = setup.contains(QStringLiteral("ro"));
    f.pHideInDetailView = setup.contains(QStringLiteral("hidden"));
    f.pAutoIncrement = setup.contains(QStringLiteral("ai"));
    f.pDetailImage = setup.contains(QStringLiteral("image"));
    f.pDetailLink = setup.contains(QStringLiteral("link"));
    f.pAllowImageUpload = setup.contains(QStringLiteral("upload"));
    if (setup.contains(QStringLiteral("lookup"))) {
        f.ParentTable = QStringLiteral("t");
        f.ParentIDField = QStringLiteral("id");
        f.ParentCaptionField = QStringLiteral("id");
    }
    const QString text = functionText(script(*db), QStringLiteral("insert"));
    // The key check is one line, followed by a blank line.
    QVERIFY(text.contains(
        QStringLiteral("\r\n\tif($id == \"\") {echo StyleSheet() . \"\\n\\n<div class=Error>\" . $Translation[\"error:\"] . \" 'ID': \" . "
                       "$Translation['pkfield empty'] . \"</div>\"; exit;}\r\n\r\n")));
    // A required field's check uses "$n==" with no space and its own caption, which tells it apart
    // from the key check.
    const QString block = QStringLiteral(
        "\tif($n== \"\"){\r\n"
        "\t\techo StyleSheet() . \"\\n\\n<div class=Error>\" . $Translation[\"error:\"] . \" 'Name': \" . $Translation['field not null'] . \"</div>\";\r\n"
        "\t\texit;\r\n"
        "\t}\r\n");
    QCOMPARE(text.contains(block), required);
    // The key itself is never checked as a required value.
    QVERIFY(!text.contains(QStringLiteral("if($id== \"\"){")));

    // update() refuses the same, before its uploads.
    const QString upd = functionText(script(*db), QStringLiteral("update"));
    // update() has the same key check. The required block and any upload preparation must come
    // after it.
    const qsizetype key = upd.indexOf(QStringLiteral(
        "\r\n\tif($id == \"\") {echo StyleSheet() . \"\\n\\n<div class=Error>\" . $Translation[\"error:\"] . \" 'ID': \" . "
        "$Translation['pkfield empty'] . \"</div>\"; exit;}\r\n\r\n"));
    QVERIFY2(key > 0, qPrintable(upd));
    QCOMPARE(upd.contains(block), requiredOnUpdate);
    if (requiredOnUpdate)
        QVERIFY(upd.indexOf(block) > key);
    if (f.pAllowImageUpload)
        QVERIFY(upd.indexOf(QStringLiteral("PrepareUploadedFile")) > key);
}

void TestDmlScript::requestValues()
{
    DBPtr db = oneTable();
    MyTable &t = table(db);
    t.Fields.Add({.Name = QStringLiteral("d"), .Caption = QStringLiteral("D"), .pDataType = Dt::Date});
    t.Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                  .pLength = 10});
    MyField &u = *t.Fields.Add({.Name = QStringLiteral("u"), .Caption = QStringLiteral("U"), .pDataType = Dt::VarChar,
                                .pLength = 10});
    u.pAllowImageUpload = true;
    // The shared request block: array values are emptied first. With magic quotes, values are
    // taken as posted. Without them, each is slashed, and text also goes through ColumnText() with
    // its table and column. The date is joined as Year-Month-Day, and all three parts empty give
    // "--", which becomes "". Then the value checks follow.
    const QString block = QStringLiteral(
        "\t// a value posted as an array (name[]=x) counts as empty\r\n"
        "\tforeach((array)$HTTP_POST_VARS as $name=>$value){ if(is_array($value)) $HTTP_POST_VARS[$name]=\"\"; }\r\n"
        "\tif(get_magic_quotes_gpc())\r\n"
        "\t{\r\n"
        "\t\t$d = $HTTP_POST_VARS[\"dYear\"] . '-' . $HTTP_POST_VARS[\"dMonth\"] . '-' . $HTTP_POST_VARS[\"dDay\"];\r\n"
        "\t\t$a = $HTTP_POST_VARS[\"a\"];\r\n"
        "\t}\r\n"
        "\telse\r\n"
        "\t{\r\n"
        "\t\t$d = addslashes($HTTP_POST_VARS[\"dYear\"] . '-' . $HTTP_POST_VARS[\"dMonth\"] . '-' . $HTTP_POST_VARS[\"dDay\"]);\r\n"
        "\t\t$a = ColumnText(\"t\", \"a\", addslashes($HTTP_POST_VARS[\"a\"]));\r\n"
        "\t}\r\n"
        "\tif($d == \"--\") $d = \"\";\r\n"
        "\t// a value that its column cannot hold is refused before anything is stored\r\n"
        "\tCheckDateValue(\"d\", $d, \"D\");\r\n"
        "\tCheckTextValue(\"a\", $a, \"A\", 10);\r\n");
    const QString text = script(*db);
    const QString ins = functionText(text, QStringLiteral("insert"));
    const QString upd = functionText(text, QStringLiteral("update"));
    // In insert() the upload comes after the block. It uses the default size 20480, the default
    // image types and false for a renamed file, and its stored name is then checked for its
    // column.
    QVERIFY(ins.contains(QStringLiteral("$Translation;\r\n\t\r\n") + block
                         + QStringLiteral("\t$u = addslashes(PrepareUploadedFile('u', 20480,'jpg|jpeg|gif|png', false));\r\n"
                                          "\tCheckTextValue(\"u\", $u, \"U\", 10);\r\n")));
    // update() first escapes the selected key unless magic quotes did, and returns at once for a
    // non-numeric key, since this table's key is INT. Its upload then starts with the remove box.
    QVERIFY(upd.contains(QStringLiteral("$Translation;\r\n\tif(!get_magic_quotes_gpc()) $selected_id = addslashes($selected_id);\r\n"
                                        "\tif(!is_numeric($selected_id)) return;\r\n\t\r\n")
                         + block + QStringLiteral("\r\n\tif($HTTP_POST_VARS['u_remove'] == 1){\r\n")));
}

void TestDmlScript::modelTextIsEscaped()
{
    DBPtr db = everyKind();
    const QString text = script(*db);
    // caption inside a double-quoted string
    QVERIFY(text.contains(QStringLiteral("\" 'Code \\\"\\$x\\\"': \" . $Translation['pkfield empty']")));
    // Inside double quotes the apostrophe stays as it is and the backslash is doubled.
    QVERIFY(text.contains(QStringLiteral("\" 'It's \\\\ note': \" . $Translation['field not null']")));
    // the default, escaped for SQL as a posted value is, then for PHP
    QVERIFY(text.contains(QStringLiteral("\tif($note == \"\") $note = \"O\\\\'Neil \\\\\\\"\\$HOME\\\\\\\" C:\\\\\\\\\";\r\n")));
    // the detail-view label inside a single-quoted string
    QVERIFY(text.contains(QStringLiteral("'<%%DETAIL_VIEW_TITLE%%>', 'Thing\\'s details', $templateCode);")));
    // the value list: double quote, dollar and backslash
    QVERIFY(text.contains(QStringLiteral("\t$combo_kind->ListItem = explode(\";;\", \"a\\\"b;;c\\$d;;e\\\\f\");\r\n")));
    QVERIFY(text.contains(QStringLiteral("\t$combo_kind->ListData = explode(\";;\", \"a\\\"b;;c\\$d;;e\\\\f\");\r\n")));
    // the file types inside a single-quoted string
    QVERIFY(text.contains(QStringLiteral("PrepareUploadedFile('pic', 20480,'jpg|it\\'s', true)")));
}

void TestDmlScript::deleteChildBlocks()
{
    DBPtr db = shopProject();
    // a second lookup into customers, and one of customers into itself
    MyField &f2 = *table(db, 2).Fields.Add({.Name = QStringLiteral("billed_to"), .Caption = QStringLiteral("Billed"),
                                            .ParentTable = QStringLiteral("customers"),
                                            .ParentIDField = QStringLiteral("name"),
                                            .ParentCaptionField = QStringLiteral("name"), .pDataType = Dt::VarChar,
                                            .pLength = 40});
    (void)f2;
    // A lookup of customers into itself, so deleting a customer must also count customers that
    // refer to it.
    MyField &self = *table(db, 1).Fields.Add({.Name = QStringLiteral("referrer"), .Caption = QStringLiteral("Referrer"),
                                              .ParentTable = QStringLiteral("customers"),
                                              .ParentIDField = QStringLiteral("id"),
                                              .ParentCaptionField = QStringLiteral("name"), .pDataType = Dt::Int,
                                              .pLength = 11});
    (void)self;
    const QString del = functionText(script(*db, 1), QStringLiteral("delete"));
    // One child block per referring field. It reads the parent's referenced column for the
    // selected record, counts child rows holding that value, and returns the translated "couldn't
    // delete" message with the count and the child table name when any exist.
    auto block = [](const QString &ct, const QString &cf, const QString &cid) {
        return QStringLiteral("\t// child table: %1\r\n"
                              "\t$res = sql(\"select %3 from customers where id='$selected_id'\");\r\n"
                              "\t$%3 = mysql_fetch_row($res);\r\n"
                              "\t$rires = sql(\"select count(1) from %1 where %2='\" . ColumnText(\"%1\", \"%2\", addslashes($%3[0])) . \"'\");\r\n"
                              "\t$rirow = mysql_fetch_row($rires);\r\n"
                              "\tif($rirow[0])\r\n"
                              "\t{\r\n"
                              "\t\t$RetMsg = $Translation[\"couldn't delete\"];\r\n"
                              "\t\t$RetMsg = str_replace(\"<RelatedRecords>\", $rirow[0], $RetMsg);\r\n"
                              "\t\t$RetMsg = str_replace(\"<TableName>\", \"%1\", $RetMsg);\r\n"
                              "\t\treturn $RetMsg;\r\n"
                              "\t}\r\n"
                              "\t\r\n")
            .arg(ct, cf, cid);
    };
    // The delete starts by escaping the key, returning for a non-numeric key and starting the list
    // of files to remove.
    const QString expected = QStringLiteral("function delete($selected_id)\r\n{\r\n"
                                            "\t// insure referential integrity ...\r\n"
                                            "\tglobal $Translation;\r\n"
                                            "\tif(!get_magic_quotes_gpc()) $selected_id = addslashes($selected_id);\r\n"
                                            "\tif(!is_numeric($selected_id)) return;\r\n"
                                            "\t$unlinkFiles = array();\r\n\r\n")
        + block(QStringLiteral("customers"), QStringLiteral("referrer"), QStringLiteral("id"))
        + block(QStringLiteral("orders"), QStringLiteral("customer_id"), QStringLiteral("id"))
        + block(QStringLiteral("orders"), QStringLiteral("billed_to"), QStringLiteral("name"));
    QVERIFY2(del.startsWith(expected), qPrintable(del));

    // No table refers to orders: no child block, and no file lines.
    const QString none = functionText(script(*db, 2), QStringLiteral("delete"));
    // With no child block and no upload to remove, the whole function is the head, two blank lines
    // and a plain delete with no LockedRecord().
    QCOMPARE(none, QStringLiteral("function delete($selected_id)\r\n{\r\n"
                                  "\t// insure referential integrity ...\r\n"
                                  "\tglobal $Translation;\r\n"
                                  "\tif(!get_magic_quotes_gpc()) $selected_id = addslashes($selected_id);\r\n"
                                  "\tif(!is_numeric($selected_id)) return;\r\n"
                                  "\r\n\r\n"
                                  "\tsql(\"delete from orders where id='$selected_id'\");\r\n"
                                  "}\r\n"));
}

void TestDmlScript::updateStatement_data()
{
    QTest::addColumn<DBPtr>("db");
    // Each row is the expected end of update(), from its statement to the closing brace, written
    // with LF line ends.
    QTest::addColumn<QString>("tail");   // from the statement to the end of update()

    {
        DBPtr db = oneTable();
        table(db).Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                              .pLength = 10});
        table(db).Fields.Add({.Name = QStringLiteral("u"), .Caption = QStringLiteral("U"), .pDataType = Dt::VarChar,
                              .pLength = 10, .pAllowImageUpload = true});
        // An upload's term takes the new name when one came, NULL when the remove box was ticked,
        // and itself ("u=u") otherwise. Then a deleted record is refused before the files are
        // kept.
        QTest::newRow("plain and upload") << db
            << R"~(	sql("update t set " . "a=" . (($a != "") ? "'$a'" : "NULL") . ", " . ($u!="" ? "u='$u'" : ($HTTP_POST_VARS['u_remove'] != 1 ? "u=u" : "u=NULL")) . " where id='$selected_id'");
	RefuseDeletedRecord();
	KeepUploadedFiles();
}
)~";
    }
    {
        DBPtr db = oneTable();
        MyTable &t = table(db);
        t.Fields.Add({.Name = QStringLiteral("ro"), .Caption = QStringLiteral("RO"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pReadOnly = true});
        t.Fields.Add({.Name = QStringLiteral("hid"), .Caption = QStringLiteral("H"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pHideInDetailView = true});
        t.Fields.Add({.Name = QStringLiteral("img"), .Caption = QStringLiteral("I"), .pDataType = Dt::VarChar,
                      .pLength = 10, .pDetailImage = true});
        MyField &up = *t.Fields.Add({.Name = QStringLiteral("up"), .Caption = QStringLiteral("U"),
                                     .pDataType = Dt::VarChar, .pLength = 10});
        up.pAllowImageUpload = true;
        up.pReadOnly = true;
        // A read-only upload still gets its term, while read-only, hidden and image-only fields
        // get none.
        QTest::newRow("read-only upload keeps its term, image only has none") << db
            << R"~(	sql("update t set " . ($up!="" ? "up='$up'" : ($HTTP_POST_VARS['up_remove'] != 1 ? "up=up" : "up=NULL")) . " where id='$selected_id'");
	RefuseDeletedRecord();
	KeepUploadedFiles();
}
)~";
    }
    {
        DBPtr db = oneTable();
        table(db).Fields.Item(1)->pAutoIncrement = false;
        // A posted key can be changed by update(). With no upload there is no KeepUploadedFiles().
        QTest::newRow("key shown in the detail view") << db
            << R"~(	sql("update t set " . "id=" . (($id != "") ? "'$id'" : "NULL") . " where id='$selected_id'");
	RefuseDeletedRecord();
}
)~";
    }
    {
        DBPtr db = oneTable();
        table(db).Fields.Add({.Name = QStringLiteral("ro"), .Caption = QStringLiteral("RO"), .pDataType = Dt::VarChar,
                              .pLength = 10, .pReadOnly = true});
        // With nothing to set there is no statement. update() ends after reading the read-only
        // value in the branch without magic quotes.
        QTest::newRow("nothing to set") << db << "\t\t$ro = ColumnText(\"t\", \"ro\", addslashes($HTTP_POST_VARS[\"ro\"]));\r\n\t}\r\n\r\n}\r\n";
    }
}

void TestDmlScript::updateStatement()
{
    QFETCH(DBPtr, db);
    QFETCH(QString, tail);
    // The raw literals use LF. Converting to CRLF and then collapsing any doubled CR also covers a
    // source that was checked out with CRLF.
    tail.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    tail.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"));
    const QString upd = functionText(script(*db), QStringLiteral("update"));
    QVERIFY2(upd.endsWith(tail), qPrintable(upd));
    // Exactly one statement when the row expects one, none otherwise.
    QCOMPARE(upd.count(QStringLiteral("sql(\"update ")), tail.contains(QStringLiteral("sql(\"update ")) ? 1 : 0);
}

void TestDmlScript::uploadLines()
{
    DBPtr db = shopProject();
    MyTable &c = table(db, 1);
    // A second upload without file removal, beside the shop project's photo field.
    MyField &plain = *c.Fields.Add({.Name = QStringLiteral("doc"), .Caption = QStringLiteral("Doc"),
                                    .pDataType = Dt::VarChar, .pLength = 50});
    plain.pAllowImageUpload = true;
    plain.pUploadFileTypes = QStringLiteral("pdf");
    const QString text = script(*db, 1);
    const QString del = functionText(text, QStringLiteral("delete"));
    // delete() locks and reads the stored names of the fields that remove files (photo only, not
    // doc) with true as its last argument. It queues the photo for removal and deletes under
    // LockedRecord(). If no row was deleted, it empties the queue before handing it to
    // KeepUploadedFiles.
    QVERIFY(del.endsWith(QStringLiteral("\r\n"
                                        "\t// the record's files are read and removed while no other request changes them\r\n"
                                        "\t$storedFiles = LockUploadNames(array(), \"customers\", \"id\", $selected_id, array(\"photo\"), true);\r\n"
                                        "\r\n"
                                        "\t// delete file stored in the 'photo' field\r\n"
                                        "\tif($storedFiles['photo']!=''){\r\n"
                                        "\t\t$unlinkFiles[] = $Translation['ImageFolder'].$storedFiles['photo'];\r\n"
                                        "\t}\r\n"
                                        "\r\n"
                                        "\tsql(\"delete from customers where id='$selected_id'\" . LockedRecord());\r\n"
                                        "\tif(mysql_affected_rows() < 1) $unlinkFiles = array();\r\n"
                                        "\tKeepUploadedFiles($unlinkFiles);\r\n"
                                        "}\r\n")));
    const QString upd = functionText(text, QStringLiteral("update"));
    // In update(), the remove box empties the value and queues the stored file. A new name queues
    // the stored file only when it differs from it, compared slashed because $photo is slashed.
    // The size 102400 is the model's. doc removes no files, so it has no queue lines. Each name is
    // checked for its column after its upload.
    QVERIFY(upd.contains(QStringLiteral(
        "\r\n\r\n"
        "\t// the names that the request's files keep, and the stored files that it\r\n"
        "\t// replaces or removes, are its own until it ends; those are read here\r\n"
        "\t$storedFiles = LockUploadNames(array(), \"customers\", \"id\", $selected_id, array(\"photo\"));\r\n"
        "\tif($HTTP_POST_VARS['photo_remove'] == 1){\r\n"
        "\t\t$photo = '';\r\n"
        "\t\t// delete file from server\r\n"
        "\t\tif($storedFiles['photo']!=''){\r\n"
        "\t\t\t$unlinkFiles[] = $Translation['ImageFolder'].$storedFiles['photo'];\r\n"
        "\t\t}\r\n"
        "\t}else{\r\n"
        "\t\t$photo = addslashes(PrepareUploadedFile('photo', 102400, 'jpg|jpeg|gif|png', false));\r\n"
        "\t\t// delete file from server\r\n"
        "\t\tif($photo != ''){\r\n"
        "\t\t\tif($storedFiles['photo']!='' && addslashes($storedFiles['photo'])!=$photo){\r\n"
        "\t\t\t\t$unlinkFiles[] = $Translation['ImageFolder'].$storedFiles['photo'];\r\n"
        "\t\t\t}\r\n"
        "\t\t}\r\n"
        "\t}\r\n"
        "\tCheckTextValue(\"photo\", $photo, \"Photo\", 100);\r\n"
        "\tif($HTTP_POST_VARS['doc_remove'] == 1){\r\n"
        "\t\t$doc = '';\r\n"
        "\t}else{\r\n"
        "\t\t$doc = addslashes(PrepareUploadedFile('doc', 20480, 'pdf', false));\r\n"
        "\t}\r\n"
        "\tCheckTextValue(\"doc\", $doc, \"Doc\", 50);\r\n"
        "\tsql(\"update customers set ")));
    // The statement runs under LockedRecord(), and the queued files are handed on only after a
    // deleted record was refused.
    QVERIFY(upd.endsWith(QStringLiteral(" where id='$selected_id'\" . LockedRecord());\r\n"
                                        "\tRefuseDeletedRecord();\r\n"
                                        "\tKeepUploadedFiles($unlinkFiles);\r\n"
                                        "}\r\n")));
    // A kept name is checked against the record's own file only.
    db->Tables.Item(1)->Fields.Item(3)->pNoFileRename = true;
    const QString kept = functionText(script(*db, 1), QStringLiteral("update"));
    QVERIFY(kept.contains(QStringLiteral(
        "\t$storedFiles = LockUploadNames(array(\"photo\"), \"customers\", \"id\", $selected_id, array(\"photo\"));\r\n")));
    // insert() has no record to read, so it locks only the kept names before preparing the file.
    QVERIFY(functionText(script(*db, 1), QStringLiteral("insert")).contains(QStringLiteral(
        "\t// the names that the request's files keep are its own until it ends\r\n"
        "\tLockUploadNames(array(\"photo\"));\r\n"
        "\t$photo = addslashes(PrepareUploadedFile('photo', 102400,'jpg|jpeg|gif|png', true));\r\n")));
    // With a kept name, update() passes the stored name so the handler knows which existing file
    // the upload may replace.
    QVERIFY(kept.contains(QStringLiteral(
        "\t}else{\r\n"
        "\t\t// a kept name may replace the record's own file only\r\n"
        "\t\t$photo = addslashes(PrepareUploadedFile('photo', 102400, 'jpg|jpeg|gif|png', true, $storedFiles['photo']));\r\n"
        "\t\t// delete file from server\r\n")));
    // Without file removal there is nothing to unlink, and with no kept
    // name either nothing to lock.
    const QString orders = script(*db, 2);
    // orders has no upload that removes files, so none of the removal or lock lines appear.
    QVERIFY(!orders.contains(QStringLiteral("unlink")));
    QVERIFY(!orders.contains(QStringLiteral("$unlinkFiles")));
    QVERIFY(!orders.contains(QStringLiteral("LockUploadNames")));
    // doc does not keep its name, so it never reaches the kept-name array.
    QVERIFY(!text.contains(QStringLiteral("LockUploadNames(array(\"doc")));
}

void TestDmlScript::formSelectors()
{
    DBPtr db = shopProject();
    const QString form = functionText(script(*db, 2), QStringLiteral("form"));
    // form() escapes the key and treats a non-numeric one as no selection, showing a new form
    // instead of returning. It returns "" when inserts are not allowed and nothing is selected.
    // Then it builds one selector per lookup, date or list field in field order: customer_id
    // queries ids and names sorted by name, and the shop project's dates read "mdy".
    QVERIFY(form.startsWith(QStringLiteral(
        "function form($selected_id = \"\", $AllowUpdate = 1, $AllowInsert = 1, $AllowDelete = 1)\r\n{\r\n"
        "\t// function to return an editable form for a table records\r\n"
        "\t// and fill it with data of record whose ID is $selected_id. If $selected_id\r\n"
        "\t// is empty, an empty form is shown, with only an 'Add New'\r\n"
        "\t// button displayed.\r\n"
        "\t\r\n"
        "\tglobal $Translation;\r\n"
        "\tif(!get_magic_quotes_gpc()) $selected_id = addslashes($selected_id);\r\n"
        "\tif(!is_numeric($selected_id)) $selected_id = \"\";\r\n"
        "\t\r\n"
        "\tif(!$AllowInsert && $selected_id==\"\"){  return \"\"; }\r\n"
        "\t\r\n"
        "\t\r\n"
        "\t// combobox: customer_id\r\n"
        "\t$combo_customer_id = new DataCombo;\r\n"
        "\t$combo_customer_id->Query = \"select id, name from customers order by name\";\r\n"
        "\t$combo_customer_id->SelectName = \"customer_id\";\r\n"
        "\t// combobox: order_date\r\n"
        "\t$combo_order_date = new DateCombo;\r\n"
        "\t$combo_order_date->DateFormat = \"mdy\";\r\n")));
    // The status list is required, so it may not be left empty. This is the only AllowNull in the
    // form.
    QVERIFY(form.contains(QStringLiteral(
        "\t$combo_status->SelectName = \"status\";\r\n"
        "\t$combo_status->AllowNull = false;\r\n")));
    QCOMPARE(form.count(QStringLiteral("AllowNull")), 1);
    // A selected record is read once, and each selector takes its value from the row, the date as
    // DefaultDate. Only the DataCombo selectors are rendered here. The date selector gives its
    // HTML later through GetHTML().
    QVERIFY(form.contains(QStringLiteral(
        "\r\n\tif($selected_id)\r\n\t{\r\n"
        "\t\t$res = sql(\"select * from orders where id='$selected_id'\");\r\n"
        "\t\t$row = mysql_fetch_array($res);\r\n"
        "\t\t$combo_customer_id->SelectedData = $row[\"customer_id\"];\r\n"
        "\t\t$combo_order_date->DefaultDate = $row[\"order_date\"];\r\n"
        "\t\t$combo_status->SelectedData = $row[\"status\"];\r\n"
        "\t}\r\n"
        "\t$combo_customer_id->Render();\r\n"
        "\t$combo_status->Render();\r\n"
        "\t\r\n")));

    DBPtr e = everyKind();
    // everyKind's format 2 gives "dmy".
    QVERIFY(script(*e).contains(QStringLiteral("->DateFormat = \"dmy\";")));
    // Field 2 of everyKind (born) is made a date again, and format 1 then gives "ymd".
    table(e).Fields.Item(2)->pDataType = Dt::Date;
    e->DateFormat = Variant(1);
    QVERIFY(script(*e).contains(QStringLiteral("->DateFormat = \"ymd\";")));

    // A lookup that may be empty starts with the empty choice; a required
    // one (customer_id above) does not.
    QVERIFY(!form.contains(QStringLiteral("FirstItem")));
    // Field 2 of orders is customer_id. Making it nullable adds the empty first choice right after
    // its SelectName.
    table(db, 2).Fields.Item(2)->pNotNull = false;
    QVERIFY(functionText(script(*db, 2), QStringLiteral("form")).contains(QStringLiteral(
        "\t$combo_customer_id->SelectName = \"customer_id\";\r\n"
        "\t$combo_customer_id->FirstItem = \"&nbsp;\";\r\n"
        "\t// combobox: order_date\r\n")));
}

void TestDmlScript::formPlaceholders()
{
    DBPtr db = shopProject();
    const QString form = functionText(script(*db, 2), QStringLiteral("form"));
    // A DataCombo's placeholders take its HTML and its MatchText. The date selector's text comes
    // from GetHTML(true), escaped with htmlspecialchars for windows-1252. A list's text is its
    // selected data through HTMLEscape().
    QVERIFY(form.contains(QStringLiteral(
        "\t// process combos\r\n"
        "\t$templateCode=str_replace('<%%COMBO(customer_id)%%>', $combo_customer_id->HTML, $templateCode);\r\n"
        "\t$templateCode=str_replace('<%%COMBOTEXT(customer_id)%%>', $combo_customer_id->MatchText, $templateCode);\r\n"
        "\t$templateCode=str_replace('<%%COMBO(order_date)%%>', $combo_order_date->GetHTML(), $templateCode);\r\n"
        "\t$templateCode=str_replace('<%%COMBOTEXT(order_date)%%>', htmlspecialchars($combo_order_date->GetHTML(true), ENT_QUOTES, 'windows-1252'), $templateCode);\r\n"
        "\t$templateCode=str_replace('<%%COMBO(status)%%>', $combo_status->HTML, $templateCode);\r\n"
        "\t$templateCode=str_replace('<%%COMBOTEXT(status)%%>', HTMLEscape($combo_status->SelectedData), $templateCode);\r\n"
        "\t\r\n"
        "\t// process images\r\n")));
    // The title placeholder takes the table's detail-view label.
    QVERIFY(form.contains(QStringLiteral("\t$templateCode=str_replace('<%%DETAIL_VIEW_TITLE%%>', 'Order details', $templateCode);\r\n")));

    const QString cust = functionText(script(*db, 1), QStringLiteral("form"));
    // The upload gets a size-limited file input. The remove box appears only when updates are
    // allowed and the record has a file, and is replaced by "" otherwise. since is not an upload,
    // so its upload placeholder is emptied.
    QVERIFY(cust.contains(QStringLiteral(
        "\t$templateCode=str_replace('<%%UPLOADFILE(photo)%%>', '<input type=hidden name=MAX_FILE_SIZE value=102400>'.$Translation['upload image'].' <input type=file name=\"photo\" class=TextBox>', $templateCode);\r\n"
        "\tif($AllowUpdate && $row['photo']!=''){\r\n"
        "\t\t$templateCode=str_replace('<%%REMOVEFILE(photo)%%>', '<input type=checkbox name=\"photo_remove\" value=\"1\"> <b class=Error>'.$Translation['remove image'].'</b>', $templateCode);\r\n"
        "\t}else{\r\n"
        "\t\t$templateCode=str_replace('<%%REMOVEFILE(photo)%%>', '', $templateCode);\r\n"
        "\t}\r\n"
        "\t$templateCode=str_replace('<%%UPLOADFILE(since)%%>', '', $templateCode);\r\n")));
    // For a selected record every value is escaped with HTMLEscape(). An empty photo shows
    // 'blank.gif'.
    QVERIFY(cust.contains(QStringLiteral(
        "\t// process values\r\n"
        "\tif($selected_id){\r\n"
        "\t\t$templateCode=str_replace('<%%VALUE(id)%%>', HTMLEscape($row['id']), $templateCode);\r\n"
        "\t\t$templateCode=str_replace('<%%VALUE(name)%%>', HTMLEscape($row['name']), $templateCode);\r\n"
        "\t\t$row['photo']=($row['photo']!=''?$row['photo']:'blank.gif');\r\n"
        "\t\t$templateCode=str_replace('<%%VALUE(photo)%%>', HTMLEscape($row['photo']), $templateCode);\r\n")));
    // A new form empties each value placeholder, and the photo falls back to 'blank.gif'.
    QVERIFY(cust.contains(QStringLiteral(
        "\t}else{\r\n"
        "\t\t$templateCode=str_replace('<%%VALUE(id)%%>', '', $templateCode);\r\n"
        "\t\t$templateCode=str_replace('<%%VALUE(name)%%>', '', $templateCode);\r\n"
        "\t\t$templateCode=str_replace('<%%VALUE(photo)%%>', 'blank.gif', $templateCode);\r\n")));

    // The size limit of the form is the model's value, 0 included, while
    // insert() and update() fall back to 20480.
    table(db, 1).Fields.Item(3)->pMaxUploadSize = 0;
    const QString zero = script(*db, 1);
    QVERIFY(zero.contains(QStringLiteral("MAX_FILE_SIZE value=0>")));
    QVERIFY(zero.contains(QStringLiteral("PrepareUploadedFile('photo', 20480,'jpg|jpeg|gif|png', false)")));
    QVERIFY(zero.contains(QStringLiteral("PrepareUploadedFile('photo', 20480, 'jpg|jpeg|gif|png', false)")));
}

void TestDmlScript::runInsert()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = oneTable();
    MyTable &t = table(db);
    t.Fields.Add({.Name = QStringLiteral("d"), .Caption = QStringLiteral("D"), .pDataType = Dt::Date});
    t.Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                  .pLength = 10});
    // The default holds an apostrophe, double quotes, a dollar and a backslash, so the default's
    // escaping shows in the stored SQL.
    t.Fields.Add({.Name = QStringLiteral("b"), .Caption = QStringLiteral("B"), .pDataType = Dt::VarChar, .pLength = 10,
                  .pDefault = QStringLiteral("it's \"$x\" \\")});
    MyField &up = *t.Fields.Add({.Name = QStringLiteral("up"), .Caption = QStringLiteral("U"), .pDataType = Dt::VarChar,
                                 .pLength = 10});
    // The upload keeps its name, so the harness records "keep" for it.
    up.pAllowImageUpload = true;
    up.pNoFileRename = true;
    const QString text = script(*db);

    PhpCall c;
    c.call = QStringLiteral("insert()");
    // An empty date gives NULL. a needs its apostrophe and backslash slashed. An empty b takes its
    // default.
    c.post = post({{"dYear", ""}, {"dMonth", ""}, {"dDay", ""}, {"a", "O'Brien \\"}, {"b", ""}});
    c.uploads.insert(QStringLiteral("up"), QStringLiteral("my'pic.jpg"));
    PhpRun r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.statements, QStringList{QStringLiteral(
        "insert into t (d, a, b, up) values (NULL, 'O\\'Brien \\\\', 'it\\'s \\\"$x\\\" \\\\', 'my\\'pic.jpg')")});
    // insert() returns mysql_insert_id(), which the harness answers with 42.
    QCOMPARE(r.result.toInt(), 42);
    // The upload entry reads name, limit, types, then keep or rename.
    QCOMPARE(r.uploads, QStringList{QStringLiteral("up 20480 jpg|jpeg|gif|png keep")});
    // the uploaded file is the record's once the statement has run
    QCOMPARE(r.keptAfter, 1);

    // a chosen date, the same with magic quotes already applied by PHP
    c.post = post({{"dYear", "2004"}, {"dMonth", "05"}, {"dDay", "06"}, {"a", "O\\'Brien"}, {"b", "x"}});
    c.uploads = {};
    c.magic = true;
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.statements, QStringList{QStringLiteral(
        "insert into t (d, a, b, up) values ('2004-05-06', 'O\\'Brien', 'x', NULL)")});
}

void TestDmlScript::runInsertRequiredOnlyWhenPosted()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = oneTable();
    MyTable &t = table(db);
    // A required read-only field and a required image-only field are not posted, so neither is
    // checked nor stored.
    t.Fields.Add({.Name = QStringLiteral("ro"), .Caption = QStringLiteral("RO"), .pDataType = Dt::VarChar,
                  .pLength = 10, .pNotNull = true, .pReadOnly = true});
    t.Fields.Add({.Name = QStringLiteral("img"), .Caption = QStringLiteral("Img"), .pDataType = Dt::VarChar,
                  .pLength = 10, .pNotNull = true, .pDetailImage = true});
    t.Fields.Add({.Name = QStringLiteral("d"), .Caption = QStringLiteral("When"), .pDataType = Dt::Date,
                  .pNotNull = true});
    const QString text = script(*db);

    PhpCall c;
    c.call = QStringLiteral("insert()");
    c.post = post({{"dYear", "2001"}, {"dMonth", "02"}, {"dDay", "03"}});
    PhpRun r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // Only the posted date reaches the statement.
    QCOMPARE(r.statements, QStringList{QStringLiteral("insert into t (d) values ('2001-02-03')")});

    // An empty required date stops the insert with the field's caption.
    c.post = post({{"dYear", ""}, {"dMonth", ""}, {"dDay", ""}});
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(r.statements.isEmpty());
    // The message joins the translated "Error:", the caption and the translated "is required", as
    // the harness translates them.
    QVERIFY2(r.output.contains(QStringLiteral("<div class=Error>Error: 'When': is required</div>")), qPrintable(r.output));

    // update() refuses it with the same message, and sends no statement.
    c.call = QStringLiteral("update('7')");
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(r.statements.isEmpty());
    QVERIFY2(r.output.contains(QStringLiteral("<div class=Error>Error: 'When': is required</div>")), qPrintable(r.output));
    c.post = post({{"dYear", "2001"}, {"dMonth", "02"}, {"dDay", "03"}});
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // Only d is set, and the key goes into the where clause as passed.
    QCOMPARE(r.statements, QStringList{QStringLiteral("update t set d='2001-02-03' where id='7'")});
}

// name[]=x posts an array: it counts as empty, in insert() and update().
void TestDmlScript::runArrayValuesCountAsEmpty()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = oneTable();
    table(db).Fields.Add({.Name = QStringLiteral("d"), .Caption = QStringLiteral("D"), .pDataType = Dt::Date});
    table(db).Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                          .pLength = 10});
    table(db).Fields.Add({.Name = QStringLiteral("b"), .Caption = QStringLiteral("B"), .pDataType = Dt::VarChar,
                          .pLength = 10});
    const QString text = script(*db);
    PhpCall c;
    // Every date part is posted as an array or an object, and a as an array. Only b is a plain
    // text.
    c.post = QJsonObject{{QStringLiteral("dYear"), QJsonArray{QStringLiteral("2004")}},
                         {QStringLiteral("dMonth"), QJsonArray{}},
                         {QStringLiteral("dDay"), QJsonObject{{QStringLiteral("x"), QStringLiteral("06")}}},
                         {QStringLiteral("a"), QJsonArray{QStringLiteral("x")}},
                         {QStringLiteral("b"), QStringLiteral("kept")}};
    // The emptying happens before the magic-quotes branch, so both settings must give the same
    // statements.
    for (const bool magic : {false, true}) {
        c.magic = magic;
        c.call = QStringLiteral("insert()");
        PhpRun r = runPhp(text, c);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // The three emptied date parts join to "--", which becomes NULL. The emptied a is NULL as
        // well.
        QCOMPARE(r.statements, QStringList{QStringLiteral("insert into t (d, a, b) values (NULL, NULL, 'kept')")});
        c.call = QStringLiteral("update('3')");
        r = runPhp(text, c);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.statements, QStringList{QStringLiteral("update t set d=NULL, a=NULL, b='kept' where id='3'")});
    }
}

void TestDmlScript::runInsertEmptyTable()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = oneTable();
    PhpCall c;
    c.call = QStringLiteral("insert()");
    PhpRun r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // With only an auto-increment key, insert() still sends an empty insert and returns the insert
    // id.
    QCOMPARE(r.statements, QStringList{QStringLiteral("insert into t () values ()")});
    QCOMPARE(r.result.toInt(), 42);

    c.call = QStringLiteral("update('7')");
    r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // update() has nothing to set, so it sends no statement at all.
    QVERIFY(r.statements.isEmpty());
}

void TestDmlScript::runSelectedIdEscaped_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("magic");
    QTest::addColumn<QString>("statement");
    // Each quote of the posted key is slashed, so the whole text stays inside the quoted key
    // value.
    QTest::newRow("delete") << "delete(\"1' or '1'='1\")" << false << "delete from t where id='1\\' or \\'1\\'=\\'1'";
    QTest::newRow("update") << "update(\"1' or '1'='1\")" << false << "update t set a=NULL where id='1\\' or \\'1\\'=\\'1'";
    QTest::newRow("form") << "form(\"1' or '1'='1\")" << false << "select * from t where id='1\\' or \\'1\\'=\\'1'";
    // Under magic quotes the key arrives already slashed ("1\' x" once PHP reads the literal) and
    // is used unchanged.
    QTest::newRow("already escaped") << "delete(\"1\\\\' x\")" << true << "delete from t where id='1\\' x'";
    // written for the key's column (the stand-in of ColumnText() names it)
    QTest::newRow("delete: a reference") << "delete(\"&#321;' x\")" << false << "delete from t where id='<t.id>&#321;\\' x'";
    QTest::newRow("update: a reference") << "update(\"&#321;\")" << false << "update t set a=NULL where id='<t.id>&#321;'";
    QTest::newRow("form: a reference") << "form(\"&#321;\")" << false << "select * from t where id='<t.id>&#321;'";
}

void TestDmlScript::runSelectedIdEscaped()
{
    if (!phpAvailable())
        QSKIP("php not found");
    QFETCH(QString, call);
    QFETCH(bool, magic);
    QFETCH(QString, statement);
    DBPtr db = oneTable();
    // A text key: the escaped key itself reaches SQL.
    table(db).Fields.Item(1)->pDataType = Dt::VarChar;
    table(db).Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                          .pLength = 10});
    PhpCall c;
    c.call = call;
    c.magic = magic;
    // A template is written so form() reaches its record query.
    c.templateDV = "x";
    PhpRun r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // Only membership is checked: other statements may come before or after it.
    QVERIFY2(r.statements.contains(statement), qPrintable(r.statements.join(u'\n')));
}

void TestDmlScript::runNumericKeyRefusesText_data()
{
    QTest::addColumn<QString>("call");
    // Each call passes a key that is not a number.
    QTest::newRow("delete") << "delete(\"1' or '1'='1\")";
    QTest::newRow("update") << "update(\"1 or 1=1\")";
    QTest::newRow("form") << "form(\"1' or '1'='1\")";
}

// MySQL compares an INT key with '1\' or ...' by its leading number, so the
// escaped key alone would still reach record 1.
void TestDmlScript::runNumericKeyRefusesText()
{
    if (!phpAvailable())
        QSKIP("php not found");
    QFETCH(QString, call);
    DBPtr db = oneTable();
    table(db).Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                          .pLength = 10});
    PhpCall c;
    c.call = call;
    c.templateDV = "x";
    PhpRun r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // No statement may name the key: the numeric test stops each call first.
    for (const QString &statement : r.statements)
        QVERIFY2(!statement.contains(QLatin1String("where id=")), qPrintable(statement));

    // A numeric key still reaches its delete.
    c.call = QStringLiteral("delete('1')");
    r = runPhp(script(*db), c);
    QVERIFY2(r.statements.contains(QStringLiteral("delete from t where id='1'")), qPrintable(r.statements.join(u'\n')));
}

void TestDmlScript::runDeleteRemovesFilesAfterRecord()
{
    if (!phpAvailable())
        QSKIP("php not found");
    // Table p, whose upload removes its files. The child table c refers to p by that upload's
    // value, so the child block reads the stored name.
    DBPtr db = oneTable(QStringLiteral("p"));
    MyField &pic = *table(db).Fields.Add({.Name = QStringLiteral("pic"), .Caption = QStringLiteral("Pic"),
                                          .pDataType = Dt::VarChar, .pLength = 50});
    pic.pAllowImageUpload = true;
    pic.pDeleteFiles = true;
    MyTable &child = *db->Tables.Add(QStringLiteral("C"), QStringLiteral("c"));
    child.Fields.Add({.Name = QStringLiteral("id"), .Caption = QStringLiteral("ID"), .pPrimaryKey = true,
                      .pDataType = Dt::Int, .pLength = 11, .pNotNull = true, .pAutoIncrement = true});
    MyField &ref = *child.Fields.Add({.Name = QStringLiteral("p_name"), .Caption = QStringLiteral("P"),
                                      .pDataType = Dt::VarChar, .pLength = 50});
    ref.ParentTable = QStringLiteral("p");
    ref.ParentIDField = QStringLiteral("pic");
    ref.ParentCaptionField = QStringLiteral("pic");

    PhpCall c;
    c.call = QStringLiteral("delete('5')");
    c.files = {QStringLiteral("a'b.gif")};
    // The stored name has an apostrophe, so the child count must use it slashed.
    c.rows.insert(QStringLiteral("select pic from p where id='5'"), QJsonArray{QStringLiteral("a'b.gif")});
    c.rows.insert(QStringLiteral("select count(1) from c where p_name='a\\'b.gif'"), QJsonArray{0});
    PhpRun r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // The child block's read and count come first. Then the delete runs with the suffix that the
    // harness's LockedRecord() adds.
    QCOMPARE(r.statements, (QStringList{QStringLiteral("select pic from p where id='5'"),
                                        QStringLiteral("select count(1) from c where p_name='a\\'b.gif'"),
                                        QStringLiteral("delete from p where id='5' <as read>")}));
    // the file is still there while the record is deleted, and handed to
    // lib.php, which removes it once the record is stored (committed)
    QCOMPARE(r.filesAtSql.last(), QStringLiteral("a'b.gif"));
    // Kept after all three statements, with the file still present and handed on for removal.
    QCOMPARE(r.keptAfter, 3);
    QCOMPARE(r.filesAtKeep, QStringLiteral("a'b.gif"));
    QCOMPARE(r.unlinked, QStringLiteral("a'b.gif"));
    // Nothing is left at the end: the handed-on file was removed once the record was stored.
    QCOMPARE(r.files, QString());
    // A successful delete returns nothing.
    QVERIFY(r.result.isNull());
    // the stored name is read under the lock of its name, by lib.php
    QCOMPARE(r.lockedAt, 2);
    // No kept names, table p, key id 5, the stored pic field, and "removed" because this is the
    // delete call.
    QCOMPARE(r.locks, QStringLiteral("[] p id 5 [pic] removed"));

    // Another request deleted the record first: its files are not this
    // request's to remove.
    c.affected = 0;
    r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.statements.last(), QStringLiteral("delete from p where id='5' <as read>"));
    QCOMPARE(r.keptAfter, 3);
    QCOMPARE(r.unlinked, QString());
    QCOMPARE(r.files, QStringLiteral("a'b.gif"));
}

void TestDmlScript::runDeleteRefusedKeepsFiles()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = shopProject();
    PhpCall c;
    c.call = QStringLiteral("delete('3')");
    c.files = {QStringLiteral("face.jpg")};
    // Customer 3's id is read for the child block. Two orders refer to it, and its photo is
    // face.jpg.
    c.rows.insert(QStringLiteral("select id from customers where id='3'"), QJsonArray{QStringLiteral("3")});
    c.rows.insert(QStringLiteral("select count(1) from orders where customer_id='3'"), QJsonArray{2});
    c.rows.insert(QStringLiteral("select photo from customers where id='3'"), QJsonArray{QStringLiteral("face.jpg")});
    PhpRun r = runPhp(script(*db, 1), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // The refusal returns the translated message, filled with the count and the table name, as the
    // harness translates it.
    QCOMPARE(r.result.toString(), QStringLiteral("refused 2 orders"));
    // A refused delete leaves the photo in place.
    QCOMPARE(r.files, QStringLiteral("face.jpg"));

    // Replacing the count with 0 lets the same call delete the record and its photo.
    c.rows.insert(QStringLiteral("select count(1) from orders where customer_id='3'"), QJsonArray{0});
    r = runPhp(script(*db, 1), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.statements.last(), QStringLiteral("delete from customers where id='3' <as read>"));
    QCOMPARE(r.files, QString());
}

void TestDmlScript::runUpdateUploads_data()
{
    // keepName keeps the uploaded name. remove is the posted remove box, and uploaded is the name
    // stored for the sent file ("" means none was sent).
    QTest::addColumn<bool>("keepName");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("uploaded");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("filesAtUpdate");
    QTest::addColumn<QString>("unlinked"); // handed to lib.php, to go once the record is stored
    QTest::addColumn<QString>("filesAfter");

    // A new name sets the term, both files are present during the update, and only the old one is
    // handed on, so only new.gif remains.
    QTest::newRow("new name replaces the old file")
        << false << "" << "new.gif" << "pic='new.gif'" << "new.gif,old.gif" << "old.gif" << "new.gif";
    // The kept name equals the stored one, so the new file takes its place and nothing is queued.
    QTest::newRow("same name kept: the new file stays")
        << true << "" << "old.gif" << "pic='old.gif'" << "old.gif" << "" << "old.gif";
    // The stored name has an apostrophe. It is compared slashed with the slashed new name, so they
    // still match and nothing is queued.
    QTest::newRow("kept name with a quote")
        << true << "" << "it's.gif" << "pic='it\\'s.gif'" << "it's.gif" << "" << "it's.gif";
    // With no file and no box, the column keeps its own value.
    QTest::newRow("nothing sent keeps the value") << false << "" << "" << "pic=pic" << "old.gif" << "" << "old.gif";
    QTest::newRow("kept name, nothing sent") << true << "" << "" << "pic=pic" << "old.gif" << "" << "old.gif";
    // The box empties the column and queues the stored file.
    QTest::newRow("remove box") << false << "1" << "" << "pic=NULL" << "old.gif" << "old.gif" << "";
}

void TestDmlScript::runUpdateUploads()
{
    if (!phpAvailable())
        QSKIP("php not found");
    QFETCH(bool, keepName);
    QFETCH(QString, remove);
    QFETCH(QString, uploaded);
    QFETCH(QString, term);
    QFETCH(QString, filesAtUpdate);
    QFETCH(QString, unlinked);
    QFETCH(QString, filesAfter);

    DBPtr db = oneTable();
    MyField &pic = *table(db).Fields.Add({.Name = QStringLiteral("pic"), .Caption = QStringLiteral("Pic"),
                                          .pDataType = Dt::VarChar, .pLength = 50});
    pic.pAllowImageUpload = true;
    pic.pDeleteFiles = true;
    pic.pNoFileRename = keepName;
    pic.pDetailImage = true;

    PhpCall c;
    c.call = QStringLiteral("update('9')");
    // Only the apostrophe row stores the same name as the one uploaded. The other rows start from
    // old.gif.
    const QString stored = uploaded == QStringLiteral("it's.gif") ? uploaded : QStringLiteral("old.gif");
    c.files = {stored};
    c.rows.insert(QStringLiteral("select pic from t where id='9'"), QJsonArray{stored});
    // The box is posted only when the row sets it.
    if (!remove.isEmpty())
        c.post.insert(QStringLiteral("pic_remove"), remove);
    if (!uploaded.isEmpty())
        c.uploads.insert(QStringLiteral("pic"), uploaded);
    PhpRun r = runPhp(script(*db), c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(!r.statements.isEmpty());
    // The update is the last statement, and it runs under the harness's locked-record suffix.
    QCOMPARE(r.statements.last(), QStringLiteral("update t set ") + term + QStringLiteral(" where id='9' <as read>"));
    QCOMPARE(r.filesAtSql.last(), filesAtUpdate);
    // the script removes no file itself: the old one is still there when the
    // record is stored, and lib.php removes it then
    QCOMPARE(r.keptAfter, r.statements.size());
    QCOMPARE(r.filesAtKeep, filesAtUpdate);
    QCOMPARE(r.unlinked, unlinked);
    QCOMPARE(r.files, filesAfter);
    // The names of the request's files are locked before any of them is
    // read or stored (lib.php locks only those the request touches).
    QCOMPARE(r.lockedAt, 0);
    // Kept names appear in the first bracket. The stored pic field appears in the second.
    QCOMPARE(r.locks, keepName ? QStringLiteral("[pic] t id 9 [pic]") : QStringLiteral("[] t id 9 [pic]"));
    // A kept name may replace the record's own file: the handler is told it,
    // as read under the locks when the request brings a file.
    if (remove.isEmpty())
        QCOMPARE(r.uploads, QStringList{keepName ? QStringLiteral("pic 20480 jpg|jpeg|gif|png keep [") + (uploaded.isEmpty() ? QString() : stored) + u']'
                                                 : QStringLiteral("pic 20480 jpg|jpeg|gif|png rename")});
}

// Every value stored from the request is checked against its column.
void TestDmlScript::valueChecks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("setup");
    // An empty check text means no check line may appear.
    QTest::addColumn<QString>("check"); // empty: none

    // The caption V's $ keeps its apostrophe and escapes its dollar inside the double-quoted
    // string.
    QTest::newRow("tinyint") << int(Dt::TinyInt) << 4 << 0 << "" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"-128\", \"127\");";
    // An unsigned TINYINT runs from 0 to 255. The signed one runs from -128 to 127.
    QTest::newRow("tinyint unsigned") << int(Dt::TinyInt) << 3 << 0 << "unsigned" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"0\", \"255\");";
    QTest::newRow("smallint") << int(Dt::SmallInt) << 6 << 0 << "" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"-32768\", \"32767\");";
    QTest::newRow("mediumint unsigned") << int(Dt::MediumInt) << 8 << 0 << "unsigned" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"0\", \"16777215\");";
    QTest::newRow("int") << int(Dt::Int) << 11 << 0 << "" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"-2147483648\", \"2147483647\");";
    QTest::newRow("bigint unsigned") << int(Dt::BigInt) << 20 << 0 << "unsigned"
                                     << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"0\", \"18446744073709551615\");";
    // A lookup value is checked by its own column type, here INT.
    QTest::newRow("lookup into an int") << int(Dt::Int) << 11 << 0 << "lookup" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"-2147483648\", \"2147483647\");";
    // DECIMAL(10,2) leaves 8 integer digits, so the limits are ±99999999.99, and the 2 places are
    // passed on.
    QTest::newRow("decimal(10,2)") << int(Dt::Decimal) << 10 << 2 << "" << "CheckNumberValue(\"v\", $v, \"V's \\$\", \"-99999999.99\", \"99999999.99\", 2);";
    QTest::newRow("decimal(5,2) unsigned") << int(Dt::Decimal) << 5 << 2 << "unsigned" << "CheckNumberValue(\"v\", $v, \"V's \\$\", \"0\", \"999.99\", 2);";
    // DECIMAL(2,2) has no integer digit, so the limits are ±0.99.
    QTest::newRow("decimal(2,2)") << int(Dt::Decimal) << 2 << 2 << "" << "CheckNumberValue(\"v\", $v, \"V's \\$\", \"-0.99\", \"0.99\", 2);";
    // ZEROFILL makes the column unsigned, so an INT runs from 0 to 4294967295.
    QTest::newRow("int zerofill is unsigned") << int(Dt::Int) << 10 << 0 << "zerofill" << "CheckIntegerValue(\"v\", $v, \"V's \\$\", \"0\", \"4294967295\");";
    QTest::newRow("decimal(5,2) zerofill") << int(Dt::Decimal) << 5 << 2 << "zerofill" << "CheckNumberValue(\"v\", $v, \"V's \\$\", \"0\", \"999.99\", 2);";
    // A FLOAT without a length is checked as (1,0), so ±9, and passes FLOAT's largest value as the
    // last argument.
    QTest::newRow("float without length is (1,0)") << int(Dt::Float) << 0 << 0 << ""
        << "CheckFloatValue(\"v\", $v, \"V's \\$\", \"-9\", \"9\", 1, 0, 3.4028234663852886E+38);";
    // FLOAT(41,2) has 39 integer digits, more than the type's largest value holds, so that value
    // becomes the limit itself.
    QTest::newRow("float(41,2): the type's limit") << int(Dt::Float) << 41 << 2 << "unsigned"
        << "CheckFloatValue(\"v\", $v, \"V's \\$\", \"0\", \"3.4028234663852886E+38\", 41, 2, 3.4028234663852886E+38);";
    QTest::newRow("float(41,2) signed") << int(Dt::Float) << 41 << 2 << ""
        << "CheckFloatValue(\"v\", $v, \"V's \\$\", \"-3.4028234663852886E+38\", \"3.4028234663852886E+38\", 41, 2, 3.4028234663852886E+38);";
    // FLOAT(40,2) leaves 38 integer digits of nines, which stay below FLOAT's largest value, so
    // the nines are kept.
    QTest::newRow("float(40,2): 38 digits fit") << int(Dt::Float) << 40 << 2 << "unsigned"
        << "CheckFloatValue(\"v\", $v, \"V's \\$\", \"0\", \"99999999999999999999999999999999999999.99\", 40, 2, 3.4028234663852886E+38);";
    QTest::newRow("double(8,3)") << int(Dt::Double) << 8 << 3 << ""
        << "CheckFloatValue(\"v\", $v, \"V's \\$\", \"-99999.999\", \"99999.999\", 8, 3, 1.7976931348623157E+308);";
    // More places than digits makes no valid column, so nothing is checked.
    QTest::newRow("more places than digits: no column") << int(Dt::Decimal) << 2 << 3 << "" << "";
    QTest::newRow("char(4)") << int(Dt::Char) << 4 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 4);";
    // A VARCHAR without a length is checked as 1 character.
    QTest::newRow("varchar without length is 1") << int(Dt::VarChar) << 0 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 1);";
    QTest::newRow("value list") << int(Dt::VarChar) << 5 << 0 << "list" << "CheckTextValue(\"v\", $v, \"V's \\$\", 5);";
    QTest::newRow("tinytext") << int(Dt::TinyText) << 0 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 255);";
    // TEXT is checked at its type's size, 65535, whatever length the model gives.
    QTest::newRow("text") << int(Dt::Text) << 200 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 65535);";
    // The blob checks pass true as an extra argument.
    QTest::newRow("tinyblob keeps its blanks") << int(Dt::TinyBlob) << 0 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 255, true);";
    QTest::newRow("mediumblob") << int(Dt::MediumBlob) << 0 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 16777215, true);";
    QTest::newRow("mediumtext") << int(Dt::MediumText) << 0 << 0 << "" << "CheckTextValue(\"v\", $v, \"V's \\$\", 16777215);";
    // LONGTEXT gets no check.
    QTest::newRow("longtext") << int(Dt::LongText) << 0 << 0 << "" << "";
    QTest::newRow("date") << int(Dt::Date) << 0 << 0 << "" << "CheckDateValue(\"v\", $v, \"V's \\$\");";
    QTest::newRow("datetime") << int(Dt::DateTime) << 0 << 0 << "" << "CheckDateTimeValue(\"v\", $v, \"V's \\$\");";
    QTest::newRow("timestamp") << int(Dt::Timestamp) << 0 << 0 << "" << "CheckDateTimeValue(\"v\", $v, \"V's \\$\");";
    QTest::newRow("time") << int(Dt::Time) << 0 << 0 << "" << "CheckTimeValue(\"v\", $v, \"V's \\$\");";
    QTest::newRow("year") << int(Dt::Year) << 4 << 0 << "" << "CheckYearValue(\"v\", $v, \"V's \\$\");";
    // Fields that are not posted get no check.
    QTest::newRow("read-only") << int(Dt::Int) << 11 << 0 << "ro" << "";
    QTest::newRow("hidden in detail view") << int(Dt::Int) << 11 << 0 << "hidden" << "";
    QTest::newRow("auto-increment") << int(Dt::Int) << 11 << 0 << "ai" << "";
    // An upload's stored name is checked like a text, but after the upload rather than in the
    // block.
    QTest::newRow("upload: its stored name, after the upload") << int(Dt::VarChar) << 10 << 0 << "upload"
                                                               << "CheckTextValue(\"v\", $v, \"V's \\$\", 10);";
    QTest::newRow("image only") << int(Dt::VarChar) << 10 << 0 << "image" << "";
}

void TestDmlScript::valueChecks()
{
    QFETCH(int, type);
    QFETCH(int, length);
    QFETCH(int, precision);
    QFETCH(QString, setup);
    QFETCH(QString, check);
    DBPtr db = oneTable();
    MyField &f = *table(db).Fields.Add({.Name = QStringLiteral("v"), .Caption = QStringLiteral("V's $"),
                                        .pDataType = type, .pLength = qint16(length), .pPrecision = qint16(precision)});
    // Each flag is set only by its exact setup word, so one row sets at most one of them.
    f.pUnsigned = setup == QStringLiteral("unsigned");
    f.pZeroFill = setup == QStringLiteral("zerofill");
    f.pReadOnly = setup == QStringLiteral("ro");
    f.pHideInDetailView = setup == QStringLiteral("hidden");
    f.pAutoIncrement = setup == QStringLiteral("ai");
    f.pAllowImageUpload = setup == QStringLiteral("upload");
    f.pDetailImage = setup == QStringLiteral("image");
    if (setup == QStringLiteral("lookup")) {
        f.ParentTable = QStringLiteral("t");
        f.ParentIDField = QStringLiteral("id");
        f.ParentCaptionField = QStringLiteral("id");
    }
    if (setup == QStringLiteral("list"))
        f.CSValueList = QStringLiteral("a;;b");
    const QString text = script(*db);
    for (const QString &function : {QStringLiteral("insert"), QStringLiteral("update")}) {
        const QString body = functionText(text, function);
        const QString head = QStringLiteral("\t// a value that its column cannot hold is refused before anything is stored\r\n");
        if (check.isEmpty()) {
            // With no check, no Check call may appear at all, nor the heading line.
            QVERIFY2(!body.contains(QStringLiteral("Check")), qPrintable(body));
            QVERIFY(!body.contains(head));
            continue;
        }
        // The heading line precedes only the checks of the request block, which the upload is not
        // part of, so an upload alone has none.
        if (setup == QStringLiteral("upload")) {
            // the check of the name follows the upload
            QVERIFY(!body.contains(head));
            QVERIFY2(body.indexOf(QStringLiteral("PrepareUploadedFile")) < body.indexOf(u'\t' + check + QStringLiteral("\r\n")),
                     qPrintable(body));
        } else {
            // The check follows the heading directly, on its own line.
            QVERIFY2(body.contains(head + u'\t' + check + QStringLiteral("\r\n")), qPrintable(body));
        }
        // Every check comes before the function's own statement, e.g. sql("insert.
        QVERIFY(body.indexOf(check) < body.indexOf(QStringLiteral("sql(\"") + function));
    }
}

// A value its column cannot hold stops insert() and update() before any
// file is kept and any statement runs; every stored value is checked, in
// field order, after the empty date became NULL.
void TestDmlScript::runRefusedValueStopsEverything_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("insert") << "insert()";
    QTest::newRow("update") << "update('9')";
}

void TestDmlScript::runRefusedValueStopsEverything()
{
    if (!phpAvailable())
        QSKIP("php not found");
    QFETCH(QString, call);
    DBPtr db = oneTable();
    MyTable &t = table(db);
    // The fields are a TINYINT, a date, a text and an upload that removes its files, so one run
    // passes through every kind of check.
    t.Fields.Add({.Name = QStringLiteral("n"), .Caption = QStringLiteral("Qty"), .pDataType = Dt::TinyInt, .pLength = 4});
    t.Fields.Add({.Name = QStringLiteral("d"), .Caption = QStringLiteral("When"), .pDataType = Dt::Date});
    t.Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("Name"), .pDataType = Dt::VarChar, .pLength = 10});
    MyField &pic = *t.Fields.Add({.Name = QStringLiteral("pic"), .Caption = QStringLiteral("Pic"),
                                  .pDataType = Dt::VarChar, .pLength = 50});
    pic.pAllowImageUpload = true;
    pic.pDeleteFiles = true;
    const QString text = script(*db);

    PhpCall c;
    c.call = call;
    c.files = {QStringLiteral("old.gif")};
    // Row 9 already stores old.gif, and the request brings new.gif.
    c.rows.insert(QStringLiteral("select pic from t where id='9'"), QJsonArray{QStringLiteral("old.gif")});
    c.uploads.insert(QStringLiteral("pic"), QStringLiteral("new.gif"));
    // The harness refuses the value "refused". Checks run in field order, so n and d pass first,
    // and the empty date reaches its check as "".
    c.post = post({{"n", "5"}, {"dYear", ""}, {"dMonth", ""}, {"dDay", ""}, {"a", "refused"}});
    PhpRun r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.output, QStringLiteral("refused 'Name'"));
    // Each entry reads field, kind, limits and caption, e.g. "n integer -128 127 Qty".
    QCOMPARE(r.checks, (QStringList{QStringLiteral("n integer -128 127 Qty"), QStringLiteral("d date When"),
                                    QStringLiteral("a text 10 Name")}));
    QCOMPARE(r.filesAtCheck.last(), QStringLiteral("old.gif"));
    // Nothing was stored, no upload was prepared, nothing was kept, and the folder is unchanged.
    QVERIFY(r.statements.isEmpty());
    QVERIFY(r.uploads.isEmpty());
    QCOMPARE(r.keptAfter, -1);
    QCOMPARE(r.files, QStringLiteral("old.gif"));

    // A date with parts chosen reaches its check as it was joined.
    c.post = post({{"n", "5"}, {"dYear", "refused"}, {"dMonth", ""}, {"dDay", "3"}, {"a", "x"}});
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.output, QStringLiteral("refused 'When'"));
    QVERIFY(r.statements.isEmpty());
    QVERIFY(r.uploads.isEmpty());

    // Values that pass go on as before.
    c.post = post({{"n", "5"}, {"dYear", "2001"}, {"dMonth", "02"}, {"dDay", "03"}, {"a", "x"}});
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // the stored name of the upload is checked once the file is kept
    QCOMPARE(r.checks.size(), 4);
    QCOMPARE(r.checks.last(), QStringLiteral("pic text 50 Pic"));
    QCOMPARE(r.filesAtCheck.last(), QStringLiteral("new.gif,old.gif"));
    QVERIFY(!r.statements.isEmpty());
    QCOMPARE(r.uploads.size(), 1);
}

// A form whose record was deleted meanwhile: its update matches no row, is
// refused, and neither keeps the files it stored nor removes the old ones.
void TestDmlScript::runUpdateOfDeletedRecord()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = oneTable();
    table(db).Fields.Add({.Name = QStringLiteral("a"), .Caption = QStringLiteral("A"), .pDataType = Dt::VarChar,
                          .pLength = 10});
    MyField &pic = *table(db).Fields.Add({.Name = QStringLiteral("pic"), .Caption = QStringLiteral("Pic"),
                                          .pDataType = Dt::VarChar, .pLength = 50});
    pic.pAllowImageUpload = true;
    pic.pDeleteFiles = true;
    const QString text = script(*db);

    PhpCall c;
    c.call = QStringLiteral("update('9')");
    c.files = {QStringLiteral("old.gif")};
    c.rows.insert(QStringLiteral("select pic from t where id='9'"), QJsonArray{QStringLiteral("old.gif")});
    c.uploads.insert(QStringLiteral("pic"), QStringLiteral("new.gif"));
    c.post = post({{"a", "x"}});
    // The update matches no row, so RefuseDeletedRecord() stops the call after the statement.
    c.matched = 0;
    PhpRun r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // The statement itself still runs, with the new name in it.
    QCOMPARE(r.statements.last(), QStringLiteral("update t set a='x', pic='new.gif' where id='9' <as read>"));
    QCOMPARE(r.output, QStringLiteral("record gone"));
    // The files were never kept, so no removal was handed on.
    QCOMPARE(r.keptAfter, -1);
    // the old file stays; the new one is lib.php's to remove as the request ends
    QCOMPARE(r.files, QStringLiteral("new.gif,old.gif"));

    // Without a file, the same.
    c.uploads = {};
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.output, QStringLiteral("record gone"));
    // Without an upload only the old file exists, and it stays.
    QCOMPARE(r.files, QStringLiteral("old.gif"));
}

// update() refuses the remove box of a required upload field like an empty
// required value: the record and its file stay.
void TestDmlScript::runRequiredUploadKeepsItsFile()
{
    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = oneTable();
    // The upload is required, and it is shown as an image so it is posted.
    MyField &pic = *table(db).Fields.Add({.Name = QStringLiteral("pic"), .Caption = QStringLiteral("Badge"),
                                          .pDataType = Dt::VarChar, .pLength = 50, .pNotNull = true});
    pic.pAllowImageUpload = true;
    pic.pDeleteFiles = true;
    pic.pDetailImage = true;
    const QString text = script(*db);

    PhpCall c;
    c.call = QStringLiteral("update('9')");
    c.files = {QStringLiteral("old.gif")};
    c.rows.insert(QStringLiteral("select pic from t where id='9'"), QJsonArray{QStringLiteral("old.gif")});
    // Only the remove box is posted, which would empty a required value.
    c.post.insert(QStringLiteral("pic_remove"), QStringLiteral("1"));
    PhpRun r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // The refusal is the same error div as an empty required value, with the caption Badge.
    QCOMPARE(r.output, QStringLiteral("\n\n<div class=Error>Error: 'Badge': is required</div>"));
    QVERIFY(r.statements.isEmpty());
    QVERIFY(r.uploads.isEmpty());
    QCOMPARE(r.files, QStringLiteral("old.gif"));

    // A new file without the box replaces the old one as before.
    c.post = {};
    c.uploads.insert(QStringLiteral("pic"), QStringLiteral("new.gif"));
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.statements.last(), QStringLiteral("update t set pic='new.gif' where id='9' <as read>"));
    // The old file is handed on and is gone at the end, leaving only new.gif.
    QCOMPARE(r.unlinked, QStringLiteral("old.gif"));
    QCOMPARE(r.files, QStringLiteral("new.gif"));
}

void TestDmlScript::runForm()
{
    // The form shows a lookup's MatchText as it comes: DataCombo escapes it.
    QVERIFY(BuildDataListScript({}).contains(
        QStringLiteral("$this->MatchText = HTMLEscape($row[1]);")));

    if (!phpAvailable())
        QSKIP("php not found");
    DBPtr db = everyKind();
    const QString text = script(*db);
    PhpCall c;
    c.table = QStringLiteral("things");
    // The template touches one placeholder of each kind, plus a translation and an unknown name.
    c.templateDV = "<%%DETAIL_VIEW_TITLE%%>|<%%COMBOTEXT(parent)%%>|<%%COMBOTEXT(kind)%%>|<%%COMBOTEXT(born)%%>|"
                   "<%%VALUE(note)%%>|<%%REMOVEFILE(pic)%%>|<%%REMOVEFILE(note)%%>|<%%COMBO(kind)%%>|"
                   "<%%UPDATE_BUTTON%%>|<%%TRANSLATION(upload image)%%>|<%%UNKNOWN%%>";
    // AllowUpdate 0 removes the remove box and the update button. The key's apostrophe is slashed
    // in the record query.
    c.call = QStringLiteral("form('a\\'b', 0, 1, 1)");
    c.match = QStringLiteral("<b>\"Tom\" & 'Jerry'</b>");
    const QString row = QStringLiteral("select * from things where code='a\\'b'");
    // kind holds a quote and a hex character reference, and note holds a non-ASCII letter, a tag
    // and a decimal reference.
    c.rows.insert(row, QJsonObject{{QStringLiteral("kind"), QStringLiteral("a\"b&#x141;")},
                                   {QStringLiteral("born"), QStringLiteral("2004-05-06")},
                                   {QStringLiteral("note"), QStringLiteral("caf\u00e9 <i> &#321;")},
                                   {QStringLiteral("pic"), QStringLiteral("x.gif")}});
    PhpRun r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.statements, QStringList{row});
    // the record's value reaches PHP from JSON as UTF-8; compare it as bytes.
    // A numeric character reference (a letter windows-1252 lacks) shows as
    // the letter.
    const QString expected = QStringLiteral(
        "Thing's details|&lt;b&gt;&quot;Tom&quot; &amp; &#039;Jerry&#039;&lt;/b&gt;|a&quot;b&amp;#x141;|2004-05-06|"
        "caf\u00e9 &lt;i&gt; &#321;||<!--REMOVEFILE(note)-->|list:a\"b|c$d|e\\f|"
        "|Up|<!--UNKNOWN-->");
    QCOMPARE(r.result.toString(), expected);

    // A Windows-1252 byte survives the escaping (UTF-8 rules would empty
    // the whole value).
    QString patched = text;
    // A line is inserted after the fetch that sets note to a single Windows-1252 byte after "caf".
    patched.replace(QStringLiteral("\t\t$row = mysql_fetch_array($res);\r\n"),
                    QStringLiteral("\t\t$row = mysql_fetch_array($res);\r\n\t\t$row['note'] = \"caf\\xe9\";\r\n"));
    // The replacement must have matched, or the test would prove nothing.
    QVERIFY(patched != text);
    c.call = QStringLiteral("form('a\\'b')");
    c.templateDV = "<%%VALUE(note)%%>";
    r = runPhp(patched, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // The value is not emptied. Its lone byte is not UTF-8, so it reaches the JSON report as
    // U+FFFD.
    QCOMPARE(r.result.toString(), QStringLiteral("caf\ufffd"));

    // A key of "0" is no selection: a new record's form, read from nothing.
    c.templateDV = "<%%INSERT_BUTTON%%>|<%%UPDATE_BUTTON%%>|<%%COMBOTEXT(born)%%>";
    // "0" is numeric but counts as no selection, so nothing is read. The insert button shows, the
    // update button is empty, and the date selector shows today.
    c.call = QStringLiteral("form('0')");
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(r.statements.isEmpty());
    QVERIFY(r.result.toString().startsWith(QStringLiteral("<input type=image src=insert.gif name=insert alt='")));
    QVERIFY(r.result.toString().endsWith(QStringLiteral("'>||") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

    // Refused at once, and a missing template gives an empty text.
    c.templateDV.clear();
    // No insert allowed and nothing selected: form() returns "" before any query.
    c.call = QStringLiteral("form('', 1, 0, 1)");
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.result.toString(), QString());
    QVERIFY(r.statements.isEmpty());
    // A selected record without a template gives an empty text and prints no error.
    c.call = QStringLiteral("form('a\\'b')");
    r = runPhp(text, c);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY2(!r.output.contains(QStringLiteral("rror")), qPrintable(r.output));
    QVERIFY(r.result.isString());
    QCOMPARE(r.result.toString(), QString());
}

QTEST_GUILESS_MAIN(TestDmlScript)
#include "tst_dmlscript.moc"
