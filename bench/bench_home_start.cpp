// Starts the program as a user does and prints how long it takes from main to
// the window being shown and to the first paint of the home page, and how many
// page faults it took on the way (each costs about 10 us on a virtual machine).
// Settings go to a folder of their own, so the run never touches the user's.
#include "app/LargePages.h"
#include "frame/App.h"
#include "home/HomePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

namespace {

long PageFaults() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : -1;
}

// Notes when the main window is shown and when the home page first paints.
class StartWatcher : public QObject {
public:
    explicit StartWatcher(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 shownNs = -1;
    qint64 paintedNs = -1;
    long faultsAtPaint = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && shownNs < 0 && watched->objectName() == QLatin1String("MainFrame")) {
            shownNs = m_clock.nsecsElapsed();
        } else if (event->type() == QEvent::Paint && paintedNs < 0 &&
                   qobject_cast<CMyHomePage*>(watched->parent()) != nullptr) {
            paintedNs = m_clock.nsecsElapsed();
            faultsAtPaint = PageFaults();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char* argv[]) {
    const long faultsAtMain = PageFaults();
    PrepareHeapForStartUp();
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    QTemporaryDir settings;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    StartWatcher watcher(clock);
    application.installEventFilter(&watcher);
    CApp app;
    if (!app.InitInstance({})) {
        return 1;
    }
    QApplication::exec();
    application.removeEventFilter(&watcher);
    app.ExitInstance(0);

    std::printf("main -> main window shown:          %8.1f ms\n", watcher.shownNs / 1e6);
    std::printf("main -> first paint of the home page: %6.1f ms\n", watcher.paintedNs / 1e6);
    std::printf("window shown -> home page painted:  %8.1f ms\n", (watcher.paintedNs - watcher.shownNs) / 1e6);
    std::printf("page faults, main -> first paint:   %8ld (%ld before main)\n", watcher.faultsAtPaint - faultsAtMain,
                faultsAtMain);
    return watcher.paintedNs < 0 ? 1 : 0;
}
