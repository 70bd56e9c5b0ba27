// The batch sound player loads the sound module on the first sound it plays,
// from the folders it is given, and says once when it cannot.
#include "WaveFile.h"

#include "batch/BatchSoundPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestSoundPlayer : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // First: the other cases load the module into this process.
    void aPlayerThatPlaysNothingLoadsNothing();
    void aSoundLoadsTheModuleAndPlays();
    void aMissingModuleIsSaidOnce_data();
    void aMissingModuleIsSaidOnce();
};

void TestSoundPlayer::aSoundLoadsTheModuleAndPlays() {
    const QString wave = WriteShortWave(m_dir.filePath("ding.wav"));
    QVERIFY(!wave.isEmpty());
    CBatchSoundPlayer player(nullptr, {m_dir.path(), QStringLiteral(VKT_SOUND_MODULE_DIR)});
    QSignalSpy started(&player, &CBatchSoundPlayer::Started);
    QSignalSpy unavailable(&player, &CBatchSoundPlayer::Unavailable);

    player.Play(wave);
    QVERIFY(started.wait(10000));
    QCOMPARE(started.first().first().toString(), wave);
    player.Play(wave); // the module is loaded once and plays again
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 2, 10000);
    QCOMPARE(unavailable.size(), 0);
}

void TestSoundPlayer::aMissingModuleIsSaidOnce_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("named");

    QTest::newRow("a folder without the module") << QStringList{m_dir.path()} << m_dir.path();
    QTest::newRow("no folder at all") << QStringList() << QStringLiteral("没有可找的目录");
}

void TestSoundPlayer::aMissingModuleIsSaidOnce() {
    QFETCH(QStringList, folders);
    QFETCH(QString, named);

    CBatchSoundPlayer player(nullptr, folders);
    QSignalSpy started(&player, &CBatchSoundPlayer::Started);
    QSignalSpy unavailable(&player, &CBatchSoundPlayer::Unavailable);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^不能播放声音"));
    player.Play(m_dir.filePath("a.wav"));
    player.Play(m_dir.filePath("b.wav"));
    QVERIFY(unavailable.wait(10000));
    QTest::qWait(200); // room for a second report, which must not come
    QCOMPARE(unavailable.size(), 1);
    QVERIFY2(unavailable.first().first().toString().contains(named), qPrintable(unavailable.first().first().toString()));
    QCOMPARE(started.size(), 0);
}

void TestSoundPlayer::aPlayerThatPlaysNothingLoadsNothing() {
    {
        CBatchSoundPlayer player(nullptr, {QStringLiteral(VKT_SOUND_MODULE_DIR)});
    }
    const QStringList mapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()).split('\n') : QStringList();
    }();
    QVERIFY(!mapped.isEmpty());
    for (const QString& line : mapped) {
        QVERIFY2(!line.contains(QLatin1String("Multimedia")), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
