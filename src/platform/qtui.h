#pragma once
// The user-interface services on Qt widgets, installed by the program.
#include "platform/ui.h"

class QWidget;

namespace tess {

qint64 coarseClockNs();

class QtUi final : public UiServices {
public:
    static constexpr qint64 kFrameNs = 16'000'000;
    // Tests pass a clock they move themselves, so that what they judge is
    // the count of passes, whatever the machine's load. The last pass is
    // put a frame back, so that a loop's windows are painted from its start.
    using ClockNs = qint64 (*)();
    explicit QtUi(ClockNs clock = coarseClockNs) : m_clock(clock), m_lastPass(clock() - kFrameNs) {}

    int messageBox(const QString &text, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    bool openExternal(const QString &target) override;
    bool startProgram(const QString &path) override;
    void processEvents() override;

private:
    ClockNs m_clock;
    qint64 m_lastPass;
};

// "Name (*.x)|*.x|..." as the program writes filters -> Qt's ";;" form.
QString qtFileFilter(const QString &filter);

} // namespace tess
