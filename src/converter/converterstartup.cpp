/*
 * Runs the converter form: a non-empty command line is handled by Form_Load alone, whose success
 * gives exit status 0 or 1, while an empty one shows the form and leaves the status to the event
 * loop.
 */
#include "converter/converterstartup.h"

#include "app/forms.h"
#include "converter/frmconverter.h"
#include "platform/qtapplication.h"
#include "platform/qtui.h"
#include "platform/utf8locale.h"

namespace tess {

std::optional<int> startConverter(const QString &commandLine)
{
    frmConverter &form = forms().converter();
    if (!commandLine.isEmpty())
        return form.Form_Load(commandLine) ? 0 : 1;
    form.Form_Load(commandLine);
    form.show();
    return std::nullopt;
}

int runConverter(int argc, char **argv)
{
    useUtf8CharacterType();
    Application application(argc, argv);
    QtUi services;
    setUi(&services);
    std::optional<int> status = startConverter(QCoreApplication::arguments().mid(1).join(u' '));
    if (!status)
        status = application.exec();
    forms().unloadAll();
    setUi(nullptr);
    // Either branch has set status by now, so the dereference always has a value.
    return *status;
}

} // namespace tess
