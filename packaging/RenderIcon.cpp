// Renders the application's SVG icon to the PNG sizes of the icon theme at build time.
// usage: vkt-render-icon ICON.svg OUTPUT_DIR SIZE...  (writes OUTPUT_DIR/SIZExSIZE.png)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Forces the offscreen platform so the tool runs without a display. Each SIZE renders the whole
// SVG scaled into a transparent SIZE × SIZE image, saved as SIZExSIZE.png: 48 gives 48x48.png. It
// exits 2 on a usage error and 1 when the SVG cannot be read or a file cannot be written, stopping
// at the first failed write and leaving any images already saved.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: vkt-render-icon ICON.svg OUTPUT_DIR SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "vkt-render-icon: cannot read %s\n", qUtf8Printable(args[1]));
        return 1;
    }
    const QDir output(args[2]);
    for (const QString& sizeText : args.mid(3)) {
        const int size = sizeText.toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString path = output.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "vkt-render-icon: cannot write %s\n", qUtf8Printable(path));
            return 1;
        }
    }
    return 0;
}
