#pragma once

#include "TestSupport.h"

#include "link/DevCommands.h"
#include "link/DevLink.h"

#include <QDialog>
#include <QTest>

// A link connected to a scripted terminal, with its traffic and results recorded.
struct DialogTestTerminal {
    explicit DialogTestTerminal(const QStringList& infoChanges = {}) {
        if (!ConnectToPeer(link, peer, TerminalInfoText(infoChanges))) {
            qFatal("cannot connect to the scripted terminal");
        }
        link.SetTrafficSink(&sink);
    }

    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    RecordingReporter reporter;
    CDevCommands commands{link, reporter};
};

// The control with this id in a dialog.
template <typename Widget> Widget* Control(const QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QStringLiteral("ctl%1").arg(id));
}

inline void ShowAndWait(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        qFatal("the dialog was not shown");
    }
}
