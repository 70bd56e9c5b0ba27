// vkt-lcd-cli: a small program on Qt Core that answers a usage request itself
// and hands every other command line to the module holding the commands. The
// commands bring pictures, fonts and the serial line, with Qt Gui and some forty
// libraries whose loading would otherwise be most of the time a short run takes.
#include "CliModule.h"
#include "CliModulePlace.h"
#include "CliUsage.h"

#include "fonts/GlyphHeadStart.h"

#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

// Under a sanitizer the tool ends through exit(), whose handlers look for leaks.
#if defined(__SANITIZE_ADDRESS__)
#define VKT_CHECKED_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(leak_sanitizer)
#define VKT_CHECKED_EXIT 1
#endif
#endif
#ifndef VKT_CHECKED_EXIT
#define VKT_CHECKED_EXIT 0
#endif

namespace {

constexpr int kExitFailed = 1;

// The folder of the running program, which the module's place is relative to.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(path, size_t(length));
    return program.substr(0, program.rfind('/'));
}

// The font file and glyph size of a make-font command line that makes a GB2312
// library from a file, at a quick look: the commands module reads the command
// line for real later, and the renderer places glyphs made ahead only for the
// file and size it really draws, so a misreading costs time, never bits.
std::optional<std::pair<QString, QSize>> MakeFontFileAsked(const QStringList& arguments) {
    const qsizetype command = arguments.indexOf(QStringLiteral("make-font"));
    if (command < 0) {
        return std::nullopt;
    }
    QString font;
    QSize size;
    for (qsizetype i = command + 1; i + 1 < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const QString& value = arguments[i + 1];
        if (option == QLatin1String("--font")) {
            font = value;
        } else if (option == QLatin1String("--size")) {
            const QStringList sides = value.split(QLatin1Char('x'));
            size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
        } else if (option == QLatin1String("--charset") &&
                   value.compare(QLatin1String("gb2312"), Qt::CaseInsensitive) != 0) {
            return std::nullopt;
        }
    }
    const QFileInfo file(font);
    if (!size.isValid() || !file.isFile()) {
        return std::nullopt;
    }
    return std::pair(file.absoluteFilePath(), size);
}

// Loads the glyph module and begins rasterizing the library's glyphs there, so
// that they are drawn while the commands module and its GUI side load: nullptr
// when the command line asks for none or the module cannot be loaded, and
// make-font renders as usual.
const GlyphHeadStartEntry* BeginMakeFontHeadStart(const QStringList& arguments, const std::string& programFolder) {
    const std::optional<std::pair<QString, QSize>> asked = MakeFontFileAsked(arguments);
    if (!asked) {
        return nullptr;
    }
    const std::string module = programFolder + "/" VKT_CLI_MODULE_FOLDER "/" VKT_CLI_GLYPH_MODULE_FILE;
    void* const library = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entryOf =
        library != nullptr
            ? reinterpret_cast<GlyphsEntryFunction>(::dlsym(library, QT_STRINGIFY(VKT_GLYPHS_ENTRY_FUNCTION)))
            : nullptr;
    const GlyphHeadStartEntry* const entry = entryOf != nullptr ? entryOf() : nullptr;
    if (entry != nullptr) {
        entry->begin(asked->first, asked->second);
    }
    return entry;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (const std::optional<QString> usage = cli::UsageAsked(arguments)) {
        std::fputs(qUtf8Printable(*usage), stdout);
        return 0;
    }
    const std::string folder = ProgramFolder();
    const GlyphHeadStartEntry* const glyphs = BeginMakeFontHeadStart(arguments, folder);
    const std::string module = folder + "/" VKT_CLI_MODULE_FOLDER "/" VKT_CLI_MODULE_FILE;
    void* const library = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run = library != nullptr
                         ? reinterpret_cast<CliMainFunction>(::dlsym(library, QT_STRINGIFY(VKT_CLI_MAIN_FUNCTION)))
                         : nullptr;
    if (run == nullptr) {
        // The loader's message names the file and what is wrong with it.
        std::fprintf(stderr, "vkt-lcd-cli: cannot load its commands, installed beside it: %s\n", ::dlerror());
        return kExitFailed;
    }
    const int exitCode = run(argc, argv, glyphs);
#if !VKT_CHECKED_EXIT
    // The command has closed its files and flushed its console; what exit() would
    // add is tearing down some forty libraries, a few percent of a short run.
    std::fflush(nullptr);
    ::_exit(exitCode);
#endif
    return exitCode;
}
