// What the program remembers of a terminal's picture slots: kept per terminal in
// the cache folder, read back by the next catalogue, never trusted when damaged.
#include "TestSupport.h"

#include "link/DevLink.h"
#include "link/SlotCatalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 320 by 240 solid image makes the thumbnail's 4:3 size and its colour at any pixel predictable.
QImage Solid(QRgb colour) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Reconnects the link to the scripted terminal, which reports infoChanges.
bool Reconnect(CDevLink& link, ScriptedPeer& peer, const QStringList& infoChanges = {}) {
    link.Disconnect();
    return ConnectToPeer(link, peer, TerminalInfoText(infoChanges));
}

} // namespace

// init runs before each test: it gives every test a fresh cache folder and reconnects the shared
// link and peer, so no slot index carries over between tests.
class TestSlotCatalogue : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_cache;
    ScriptedPeer m_peer;
    CDevLink m_link;

private slots:
    void init() {
        m_cache = std::make_unique<QTemporaryDir>();
        QVERIFY(Reconnect(m_link, m_peer));
    }

    void aStoredPictureIsKnownAgainOnlyForTheSameTerminal_data() {
        QTest::addColumn<QStringList>("nextTerminal");
        QTest::addColumn<bool>("known");
        QTest::newRow("the same terminal") << QStringList{} << true;
        // Each row changes one terminal property. A resolution or slot count that differs must
        // make the stored index count as belonging to another terminal.
        QTest::newRow("another resolution") << QStringList{"Resolution = 480 x 272"} << false;
        QTest::newRow("another slot count") << QStringList{"MaxPictures = 128"} << false;
    }

    void aStoredPictureIsKnownAgainOnlyForTheSameTerminal() {
        {
            CSlotCatalogue catalogue(m_link, m_cache->path());
            catalogue.PictureStored(3, Solid(qRgb(255, 0, 0)), QStringLiteral("/pictures/red.png"));
            QVERIFY2(catalogue.LastError().isEmpty(), qPrintable(catalogue.LastError()));
        }
        QFETCH(QStringList, nextTerminal);
        QVERIFY(Reconnect(m_link, m_peer, nextTerminal));
        CSlotCatalogue catalogue(m_link, m_cache->path());
        const SlotEntry entry = catalogue.Entry(3);
        QFETCH(bool, known);
        QCOMPARE(entry.state, known ? SlotEntry::State::Picture : SlotEntry::State::Unknown);
        if (known) {
            // The entry keeps only the file name, without the "/pictures/" folder.
            QCOMPARE(entry.name, QStringLiteral("red.png"));
            QVERIFY(entry.stored.isValid());
            const QImage thumbnail = catalogue.Thumbnail(3);
            // The thumbnail is kThumbnailSide wide and three quarters as tall, matching the 320 by
            // 240 source.
            QCOMPARE(thumbnail.size(), QSize(CSlotCatalogue::kThumbnailSide, CSlotCatalogue::kThumbnailSide * 3 / 4));
            QCOMPARE(thumbnail.pixelColor(10, 10), QColor(255, 0, 0));
        }
        // A slot that was never stored stays Unknown even for the same terminal.
        QCOMPARE(catalogue.Entry(4).state, SlotEntry::State::Unknown);
    }

    void clearingMarksSlotsEmptyAndASaveMakesOneUnknown() {
        CSlotCatalogue catalogue(m_link, m_cache->path());
        catalogue.PictureStored(1, Solid(qRgb(0, 0, 255)), QStringLiteral("blue.png"));
        // Clearing covers slot 1 and also slot 63, and it drops slot 1's thumbnail. A later
        // overwrite of slot 1 turns it Unknown rather than restoring the picture.
        catalogue.SlotsCleared(0, 64);
        QCOMPARE(catalogue.Entry(1).state, SlotEntry::State::Empty);
        QVERIFY(catalogue.Thumbnail(1).isNull());
        catalogue.SlotOverwritten(1);
        QCOMPARE(catalogue.Entry(1).state, SlotEntry::State::Unknown);
        QCOMPARE(catalogue.Entry(63).state, SlotEntry::State::Empty);
        // Slots past the terminal's are not recorded.
        catalogue.PictureStored(64, Solid(qRgb(0, 0, 255)), QStringLiteral("blue.png"));
        QCOMPARE(catalogue.Entry(64).state, SlotEntry::State::Unknown);
    }

    void aDamagedIndexIsNotTrusted() {
        {
            CSlotCatalogue catalogue(m_link, m_cache->path());
            catalogue.PictureStored(2, Solid(qRgb(0, 255, 0)), QStringLiteral("green.png"));
        }
        // Storing creates exactly one per-terminal folder. Its slots.json is then replaced with
        // truncated JSON.
        const QStringList folders = QDir(m_cache->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        QFile index(m_cache->filePath(folders.first() + QStringLiteral("/slots.json")));
        QVERIFY(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        index.write("{\"terminal\": 7, \"slots\": [");
        index.close();

        // A new catalogue ignores the damaged index and reports Unknown. A fresh store rewrites
        // the index, which a throwaway catalogue then reads as Picture.
        CSlotCatalogue catalogue(m_link, m_cache->path());
        QCOMPARE(catalogue.Entry(2).state, SlotEntry::State::Unknown);
        catalogue.PictureStored(2, Solid(qRgb(0, 255, 0)), QStringLiteral("green.png"));
        QCOMPARE(CSlotCatalogue(m_link, m_cache->path()).Entry(2).state, SlotEntry::State::Picture);
    }

    void aCacheThatCannotBeWrittenSaysWhere() {
        // A plain file at the cache path stops the catalogue from using it as a folder, and the
        // error text must name that path.
        const QString blocked = m_cache->filePath(QStringLiteral("not-a-folder"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CSlotCatalogue catalogue(m_link, blocked);
        catalogue.PictureStored(0, Solid(qRgb(0, 0, 0)), QStringLiteral("black.png"));
        QVERIFY2(catalogue.LastError().contains(blocked), qPrintable(catalogue.LastError()));
    }

    void withoutATerminalNothingIsKept() {
        // With the link disconnected, the slot count is 0, stores are ignored and nothing is
        // written to the cache.
        m_link.Disconnect();
        CSlotCatalogue catalogue(m_link, m_cache->path());
        catalogue.PictureStored(0, Solid(qRgb(0, 0, 0)), QStringLiteral("black.png"));
        QCOMPARE(catalogue.SlotCount(), 0);
        QCOMPARE(catalogue.Entry(0).state, SlotEntry::State::Unknown);
        QVERIFY(QDir(m_cache->path()).isEmpty());
    }

    // Each text is the slot number, then "区：", then the picture name, 空 for a cleared slot, or 未知
    // for an unknown one.
    void slotTexts_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("a picture") << int(SlotEntry::State::Picture) << "3 区：red.png";
        QTest::newRow("cleared") << int(SlotEntry::State::Empty) << "3 区：空";
        QTest::newRow("unknown") << int(SlotEntry::State::Unknown) << "3 区：未知";
    }

    void slotTexts() {
        QFETCH(int, state);
        SlotEntry entry;
        // The state passes through the data table as an int and is cast back to the enum here.
        entry.state = SlotEntry::State(state);
        entry.name = QStringLiteral("red.png");
        QTEST(SlotDescription(3, entry), "text");
    }
};

QTEST_MAIN(TestSlotCatalogue)
#include "test_slot_catalogue.moc"
