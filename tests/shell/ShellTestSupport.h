#pragma once

#include "TestSupport.h"

#include "app/FileFilters.h"
#include "frame/AppFrame.h"
#include "pictures/AppImage.h"

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// Points every settings store of this test at a folder of its own, so tests
// running side by side never share a settings file.
inline void IsolateSettings(const QTemporaryDir& dir) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

// The information query as the link sends it, and a terminal's answer to it.
inline QByteArray QueryInfoPacket() {
    return Hex("FD 03 00 02 00 00 DD CC BB AA");
}

inline QByteArray InfoReply(const QByteArray& text) {
    const int length = int(text.size()) + 3;
    QByteArray reply;
    reply.append(char(0xFA));
    reply.append(char(length >> 8));
    reply.append(char(length & 0xFF));
    return reply + text;
}

inline QByteArray DefaultInfoText() {
    return "Version = 1.6\nResolution = 320 x 240\nMaxPictures = 8\nBitsPixel = 16\nBaudrate = 115200\n"
           "DelayTime = 400\n";
}

// The picture rules of the program's imaging service.
inline PictureFileRules TestPictureRules() {
    static CAppImage image;
    image.Startup();
    PictureFileRules rules;
    rules.isPictureFile = [](const QString& path) { return image.IsPictureFile(path); };
    rules.dialogFilter = [] { return DialogFilter(image.GetPictureFilter(QStringLiteral("Pictures"))); };
    return rules;
}

#include "app/SettingsStore.h"
#include "bars/BarDev.h"
#include "frame/DocBase.h"
#include "link/BaudTable.h"
#include "panes/MyOutput.h"
#include "panes/TrafficTableModel.h"
#include "workbench/Workbench.h"

#include <QHeaderView>
#include <QTableView>

// The log's rows, newest first, as lines of bytes and texts: the whole hex of every
// buffer sent or received and the text of every note and failure. Payload chunks,
// which carry no bytes, are left out.
inline QStringList LogLines(CMyOutput& log) {
    CTrafficTableModel& model = log.Model();
    model.ShowPending();
    QStringList lines;
    for (int row = model.rowCount() - 1; row >= 0; --row) {
        const TrafficKind kind = model.RecordAt(row)->kind;
        if (kind == TrafficKind::Packet || kind == TrafficKind::Reply) {
            lines.append(model.index(row, CTrafficTableModel::Hex).data(Qt::ToolTipRole).toString());
        } else if (kind != TrafficKind::Payload) {
            lines.append(model.index(row, CTrafficTableModel::Name).data().toString());
        }
    }
    return lines;
}

// The log's column titles that do not fit their column's width.
inline QStringList CutLogTitles(CMyOutput& log) {
    const QHeaderView* header = log.Table()->horizontalHeader();
    QStringList cut;
    for (int column = 0; column < CTrafficTableModel::ColumnCount; ++column) {
        if (header->sectionSize(column) < header->sectionSizeHint(column)) {
            cut << log.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    }
    return cut;
}

// A main window on a workbench with its own settings store and recent file list.
// A slot cache of the test's own: a simulator's pseudo-terminal number comes back
// in other tests and runs, and with it what they stored in its slots.
inline QString SlotCacheOfThisTest() {
    static QTemporaryDir folder;
    return folder.path();
}

struct FrameFixture {
    explicit FrameFixture(const QString& slotCache = SlotCacheOfThisTest())
        : bench(settings, recentFiles, slotCache), frame(bench, TestPictureRules()) {
        frame.SetRouteTargets(&document, &application);
    }

    CSettingsStore settings;
    CRecentFileListMenu recentFiles;
    CWorkbench bench;
    CMyDocBase document;
    CCommandTarget application;
    CAppFrame frame;
};

// Lists only these ports in the device toolbar, each able to use any rate, and selects the first.
inline void UsePorts(CBarDev& bar, const QList<PortListEntry>& ports) {
    bar.SetPortSource([ports] { return ports; });
    bar.SetBaudMaskSource([](const QString&) { return std::optional<quint32>(kAnyRateCapability); });
    bar.RefreshPorts();
    bar.SelectPortByIndex(0);
}

// Chooses a rate in the device bar; false when the bar does not offer it.
inline bool SelectBaud(CBarDev& bar, int baud) {
    return bar.SelectBaudByIndex(bar.BaudBox()->findData(baud));
}

// Connects the window to a scripted terminal that answers the information query.
inline bool ConnectScripted(CAppFrame& frame, ScriptedPeer& peer, const QByteArray& infoText = DefaultInfoText()) {
    peer.Expect(QueryInfoPacket(), InfoReply(infoText));
    UsePorts(frame.DeviceBar(), {{QStringLiteral("Scripted terminal"), peer.DevicePath()}});
    return frame.Connect();
}

// The settable-rate mask of a port that offers 1200 … 115200.
inline quint32 MaskUpTo115200() {
    quint32 mask = 0;
    for (const BaudRow& row : BaudTable()) {
        if (row.baud <= 115200) {
            mask |= row.capabilityBit;
        }
    }
    return mask;
}

#include "bars/DlgOpenPort.h"

#include <QApplication>
#include <QEvent>

// Watches for the detection dialog: how often it was shown and every attempt it made.
class DetectionWatcher : public QObject {
public:
    DetectionWatcher() { qApp->installEventFilter(this); }
    ~DetectionWatcher() override { qApp->removeEventFilter(this); }

    // Called with the dialog when it shows, e.g. to press Esc in it.
    std::function<void(CDlgOpenPort*)> onShown;
    int shown = 0;
    QList<QPair<QString, int>> attempts;
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<CDlgOpenPort*>(watched)) {
                ++shown;
                QObject::connect(dialog, &CDlgOpenPort::Attempting, this,
                                 [this, dialog](const QString& port, int baud) {
                                     attempts.append({port, baud});
                                     texts.append(dialog->StatusText());
                                 });
                if (onShown) {
                    onShown(dialog);
                }
            }
        }
        return false;
    }
};
