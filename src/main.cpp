#include "app/LargePages.h"
#include "frame/App.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[]) {
    // Past a file-size limit a write fails with EFBIG, which is reported, instead of ending the program unheard.
    std::signal(SIGXFSZ, SIG_IGN);
    PrepareHeapForStartUp();
    QApplication application(argc, argv);
    CApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1))) {
        return 1;
    }
    return app.ExitInstance(QApplication::exec());
}
