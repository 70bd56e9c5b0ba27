#pragma once

#include "TestSupport.h"

#include "link/DevLink.h"

// A link in a chosen state: the port open on a pseudo-terminal or closed, and
// the terminal information as a detection would have left it.
struct BatchTestTerminal {
    struct State {
        bool portOpen = true;
        int modeSupport = 1;
        int hardFont = 0;
        int width = 320;
        int height = 240;
    };

    explicit BatchTestTerminal(const State& state) {
        if (state.portOpen && !link.Port().Open(peer.DevicePath(), 9600)) {
            qFatal("cannot open the pseudo-terminal %s", qPrintable(peer.DevicePath()));
        }
        link.Info().modeSupport = quint8(state.modeSupport);
        link.Info().hardFont = state.hardFont;
        link.Info().width = state.width;
        link.Info().height = state.height;
    }

    ScriptedPeer peer;
    CDevLink link;
};
