// lib.php, the function library of the generated application; its text is
// templates/lib.php.in.
#include "generator/dmlscript.h"
#include "generator/escape.h"
#include "generator/generators.h"
#include "generator/header.h"
#include "generator/template.h"
#include "tpl/lib_php.h"

namespace tess {

namespace {

QString libScript(const GenerationRun &run)
{
    const MyDB &db = run.db;
    Lines options;
    for (const TablePtr &t : db.Tables)
        fill(options, tpl::lib_php::menuOption, {{u"table", phpDq(t->Name)}, {u"caption", phpDq(t->Caption)}});
    // Every table that keeps files in the upload folder, each with its
    // upload fields: a kept name is taken while one of them names it.
    Lines named;
    for (const TablePtr &t : db.Tables) {
        QString condition;
        for (const FieldPtr &f : t->Fields) {
            if (!dml::isUpload(*f))
                continue;
            if (!condition.isEmpty())
                condition += QStringView(u" or ");
            condition += phpDq(f->Name);
            condition += QStringView(u"='$name'");
        }
        if (!condition.isEmpty())
            fill(named, tpl::lib_php::namedQuery, {{u"table", phpDq(t->Name)}, {u"condition", condition}});
    }
    return filled(tpl::lib_php::script, {{u"phpHeader", phpHeader(run)},
                                         {u"dbhost", phpDq(db.Server)},
                                         {u"dbuser", phpDq(db.UserName)},
                                         {u"dbpass", phpDq(db.Password)},
                                         {u"dbname", phpDq(db.DBName)},
                                         {u"menuOptions", options.take()},
                                         {u"namedQueries", named.take()}});
}

} // namespace

void GenerateLibScript(GenerationRun &run)
{
    run.generateFile(QStringLiteral("lib.php"), [&] { return libScript(run); });
}

} // namespace tess
