#include "resources/StringTable.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(LoadString(100));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
