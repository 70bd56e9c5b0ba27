#include "toolkit/DeferredIconStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

// An icon that asks for its images the first time any of them is needed and
// then answers as those images do, at the same sizes.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    // Fills the rectangle the holding icon aligned, as an icon made of images does.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    // Sizes here are in device pixels already: the icon holding this engine scaled them.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!m_icon) {
            m_icon = m_make();
        }
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

// The base style's own images of a toolbar's overflow arrow, by size; empty for other icons.
QStringList OverflowArrowFiles(QStyle::StandardPixmap icon, Qt::LayoutDirection direction) {
    const QString folder = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    if (icon == QStyle::SP_ToolBarHorizontalExtensionButton) {
        const QString name = direction == Qt::RightToLeft ? QStringLiteral("toolbar-ext-h-rtl-%1.png")
                                                          : QStringLiteral("toolbar-ext-h-%1.png");
        return {folder + name.arg(8), folder + name.arg(16), folder + name.arg(32)};
    }
    if (icon == QStyle::SP_ToolBarVerticalExtensionButton) {
        const QString name = QStringLiteral("toolbar-ext-v-%1.png");
        return {folder + name.arg(5), folder + name.arg(10), folder + name.arg(20)};
    }
    return {};
}

// The images read by the PNG decoder Qt holds itself; a null icon when one is missing.
// Named by file alone, an image makes Qt load every decoder plugin to ask each whether it reads PNG.
QIcon ReadPngIcon(const QStringList& files) {
    QIcon icon;
    for (const QString& file : files) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) {
            return QIcon();
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

CDeferredIconStyle::CDeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon CDeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                       const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton &&
        standardIcon != SP_LineEditClearButton) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // The option describes the asking widget at this moment (its direction); the widget may be gone by the time.
    const Qt::LayoutDirection direction = option != nullptr   ? option->direction
                                          : widget != nullptr ? widget->layoutDirection()
                                                              : QGuiApplication::layoutDirection();
    // A narrow window shows the overflow arrows at once.
    if (const QIcon arrow = ReadPngIcon(OverflowArrowFiles(standardIcon, direction)); !arrow.isNull()) {
        return arrow;
    }
    QPointer<QStyle> base = baseStyle();
    return QIcon(new DeferredIconEngine([base, standardIcon, direction] {
        if (base.isNull()) {
            return QIcon();
        }
        QStyleOption described;
        described.direction = direction;
        return base->standardIcon(standardIcon, &described);
    }));
}
