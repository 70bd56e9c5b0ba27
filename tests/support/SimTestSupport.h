#pragma once

// For tests that link vktsim: a simulated terminal of their own.
#include "sim/SimPty.h"

#include <QString>

#include <memory>

// A simulated terminal on a pseudo-terminal of its own that answers quickly:
// a reply that never comes costs one second.
inline std::unique_ptr<CSimPty> StartSimulator(SimConfig config = {}) {
    config.delayTimeMs = 1000;
    auto sim = std::make_unique<CSimPty>(config);
    QString error;
    if (!sim->Start(error)) {
        qFatal("simulator: %s", qPrintable(error));
    }
    return sim;
}
