// The one piece of the programs that links Qt Multimedia, built as a module of
// its own that the sound player loads when a batch first plays a sound: the
// audio libraries it brings then cost nothing to a run that plays none.
#include "batch/SoundModule.h"

#include <QSoundEffect>
#include <QUrl>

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
