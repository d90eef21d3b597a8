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
    // Every upload field of every table, each asked on its own so that the
    // key that setup.php gives its column finds the name.
    Lines named;
    for (const TablePtr &t : db.Tables)
        for (const FieldPtr &f : t->Fields)
            if (dml::isUpload(*f))
                fill(named, tpl::lib_php::namedQuery, {{u"table", phpDq(t->Name)}, {u"field", phpDq(f->Name)}});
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
