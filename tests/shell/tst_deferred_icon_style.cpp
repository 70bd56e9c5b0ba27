/*
 * Checks that CDeferredIconStyle, built over a Fusion style, returns standard icons that match
 * those of a separate plain Fusion style. The comparison covers the available sizes, the actual
 * sizes, the pixmaps at scale 1 and 2 in three modes, and the result of painting the icon.
 */
#include "toolkit/DeferredIconStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <memory>

// The style reads the overflow arrows itself and the clear button's image late; they must look
// exactly as the base style's own, at every size and in either direction.
class TestDeferredIconStyle : public QObject {
    Q_OBJECT

    static QImage Painted(const QIcon& icon, QSize size, QIcon::Mode mode) {
        // QIcon::paint can draw differently from pixmap(), so the icon is also drawn, centred,
        // into a transparent image of the requested size.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
        return image;
    }

private Q_SLOTS:
    void theImagesAreTheBaseStylesOwn_data() {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // Each row pairs a standard pixmap, stored as an int, with a layout direction. The
        // right-to-left row checks that the option's direction is honoured.
        QTest::newRow("toolbar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("toolbar overflow, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical toolbar overflow") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("clear button") << int(QStyle::SP_LineEditClearButton) << Qt::LeftToRight;
        // This row is neither an overflow arrow nor the clear button.
        QTest::newRow("an icon shown at once") << int(QStyle::SP_MessageBoxWarning) << Qt::LeftToRight;
    }

    void theImagesAreTheBaseStylesOwn() {
        QFETCH(int, pixmap);
        QFETCH(Qt::LayoutDirection, direction);
        const auto which = QStyle::StandardPixmap(pixmap);
        // Two separate Fusion instances are created so the plain style shares no state with the
        // one the deferred style wraps.
        std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(plain != nullptr);
        CDeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
        QStyleOption option;
        option.direction = direction;
        const QIcon expected = plain->standardIcon(which, &option);
        const QIcon icon = deferred.standardIcon(which, &option);
        QVERIFY(!expected.isNull());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), expected.availableSizes());
        // 13x24 is not square and 8x8 is below the usual icon sizes, so the checks cover scaling
        // and aspect handling as well as exact sizes.
        for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(13, 24), QSize(32, 32)}) {
            QCOMPARE(icon.actualSize(size), expected.actualSize(size));
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                QCOMPARE(icon.pixmap(size, mode).toImage(), expected.pixmap(size, mode).toImage());
                // A device pixel ratio of 2.0 checks the high-density pixmaps too.
                QCOMPARE(icon.pixmap(size, 2.0, mode).toImage(), expected.pixmap(size, 2.0, mode).toImage());
                QCOMPARE(Painted(icon, size, mode), Painted(expected, size, mode));
            }
        }
    }
};

QTEST_MAIN(TestDeferredIconStyle)
#include "tst_deferred_icon_style.moc"
