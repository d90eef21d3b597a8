/*
 * Puts the program's user-interface services on Qt dialogs, with the active window as their
 * parent. A message box maps the style's icon bits and button bits to Qt icons and standard
 * buttons, then maps the clicked button back to the program's answer. File dialogs turn the
 * program's "|" filter form into Qt's ";;" form through qtFileFilter, and selectedFilter uses the
 * same conversion to pick the preselected entry. Texts lose their CR LF pairs in shownText before
 * they are shown. Only processEvents uses the shared clock state, m_clock and m_lastPass, to run
 * at most one event pass per frame.
 */
#include "platform/qtui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <time.h>

namespace tess {

// The coarse clock answers in a few nanoseconds, where the precise one
// costs ten times that on a virtual machine; its steps of a few
// milliseconds are fine enough for a pass once a frame.
qint64 coarseClockNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // Whole nanoseconds, for example 2 s and 500 ns give 2'000'000'500.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {

QString shownText(QString text)
{
    // Texts keep CR LF for exact comparison; the box shows plain line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

int QtUi::messageBox(const QString &text, int style, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? programTitle() : title);
    box.setText(shownText(text));
    // Bits 0x70 pick the icon; any other value leaves the box without one.
    switch (style & 0x70) {
    case Mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case Mb::Question: box.setIcon(QMessageBox::Question); break;
    case Mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Mb::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton qt; int answer; };
    std::vector<B> buttons;
    // The low three bits pick the buttons; any value not listed gets a lone OK.
    switch (style & 7) {
    case Mb::OkCancel: buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    case Mb::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
        break;
    case Mb::YesNoCancel:
        buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Mb::YesNo: buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
    case Mb::RetryCancel: buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, Answer::Ok}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const auto &b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    // DefaultButton3 is tested first, so it wins over DefaultButton2. An index past the set, such
    // as 2 with OkCancel, leaves Qt's own default.
    const size_t def = (style & Mb::DefaultButton3) ? 2 : (style & Mb::DefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &b : buttons)
        if (b.qt == clicked)
            return b.answer;
    // Closed with Esc or the title bar: the cancel-like answer.
    return buttons.size() > 1 ? buttons.back().answer : Answer::Ok;
}

QString QtUi::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                               title.isEmpty() ? programTitle() : title, shownText(prompt),
                                               QLineEdit::Normal, defaultText, &ok);
    // Cancel gives an empty string, the same as accepting an empty entry.
    return ok ? text : QString();
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Pieces come in name and pattern pairs, and an odd last piece is dropped. For example,
    // "Logs|*.txt;*.log" becomes "Logs (*.txt *.log)", while a name that already has "(" keeps its
    // text.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(u';', u' ');
        QString name = parts[i];
        if (!name.contains(u'('))
            name += QStringLiteral(" (") + pattern + u')';
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

static QString selectedFilter(const FileDialogRequest &r)
{
    const QStringList list = qtFileFilter(r.filter).split(QStringLiteral(";;"));
    // filterIndex counts from 1; 0 or an index past the list gives an empty selection.
    const int i = r.filterIndex - 1;
    return (i >= 0 && i < list.size()) ? list[i] : QString();
}

QString QtUi::openFileName(const FileDialogRequest &r)
{
    QString sel = selectedFilter(r);
    QString dir = r.initialDir;
    // Joining the file name onto the folder opens the dialog there with that name filled in.
    if (!r.fileName.isEmpty())
        dir = dir.isEmpty() ? r.fileName : dir + u'/' + r.fileName;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, dir, qtFileFilter(r.filter), &sel);
}

QString QtUi::saveFileName(const FileDialogRequest &r)
{
    QString sel = selectedFilter(r);
    QString dir = r.initialDir;
    if (!r.fileName.isEmpty())
        dir = dir.isEmpty() ? r.fileName : dir + u'/' + r.fileName;
    QFileDialog::Options opts;
    // Without OverwritePrompt, Qt's own overwrite confirmation is switched off.
    if (!(r.flags & Fd::OverwritePrompt))
        opts |= QFileDialog::DontConfirmOverwrite;
    QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, dir, qtFileFilter(r.filter), &sel, opts);
    // The extension is added only when the last path segment has no dot. "/a/b.c/report" becomes
    // "/a/b.c/report.csv", and "report.txt" stays as it is.
    if (!path.isEmpty() && !r.defaultExt.isEmpty() && !path.section(u'/', -1).contains(u'.'))
        path += u'.' + r.defaultExt;
    return path;
}

bool QtUi::openExternal(const QString &target)
{
    // A "://" marks a URL; anything else is taken as a local path.
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

bool QtUi::startProgram(const QString &path)
{
    // Starts the program with no arguments and does not wait; the result tells only whether it
    // started.
    return QProcess::startDetached(path, {});
}

void QtUi::processEvents()
{
    // Long loops ask for a pass per item (millions of times when a big
    // project is generated); a pass per frame keeps the windows painted
    // without making the loop pay for each call, the clock reading included.
    if (m_clock() - m_lastPass < kFrameNs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The clock is read again after the pass, so a pass that takes 10 ms does not use up the next
    // 16 ms frame.
    m_lastPass = m_clock();
}

} // namespace tess
