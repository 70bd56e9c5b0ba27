// The one piece of the programs that links Qt Multimedia, built as a module of
// its own that the sound player loads when a batch first plays a sound: the
// audio libraries it brings then cost nothing to a run that plays none.
#include "batch/SoundModule.h"

#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// Long enough to decode any wave file a batch plays from a local disk.
constexpr int kLoadWaitMs = 5000;

} // namespace

extern "C" Q_DECL_EXPORT void VKT_SOUND_PLAY_FUNCTION(QObject* context, const QString& path) {
    // Kept by the context, on the thread whose event loop feeds the audio output.
    auto* effect = context->findChild<QSoundEffect*>();
    if (effect == nullptr) {
        effect = new QSoundEffect(context);
    }
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

// The audio library decodes the file on a thread of its own, and at the exit of
// the process its sample cache waits for that thread while holding the lock the
// thread needs to finish: a file still loading when the program ends hangs the
// exit (or aborts it). So the effect goes only once its file is read.
extern "C" Q_DECL_EXPORT void VKT_SOUND_END_FUNCTION(QObject* context) {
    auto* effect = context->findChild<QSoundEffect*>();
    if (effect == nullptr) {
        return;
    }
    if (effect->status() == QSoundEffect::Loading) {
        QEventLoop loop;
        QObject::connect(effect, &QSoundEffect::statusChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(kLoadWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    effect->stop();
    delete effect;
}
