#pragma once

// For tests that link vktsim: a simulated terminal of their own.
#include "sim/SimPty.h"

#include <QString>

#include <memory>

// Uploads take their line time even on a pseudo-terminal (10 bits a byte), so a
// test that is not about the rate runs the terminal at the top rate: a 320 x 240
// picture takes 1.7 s there against 13 s at the terminal's default 115200.
constexpr int kTopTestBaud = 921600;

inline SimConfig TopRateConfig(SimConfig config = {}) {
    config.baud = kTopTestBaud;
    return config;
}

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
