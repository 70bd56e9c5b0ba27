/*
 * Holds the source form of every traffic text and hands each one out as a QString. The array is
 * indexed by TrafficTextId, so its order must match the enum's order. QT_TRANSLATE_NOOP only marks
 * the entries for the translation tools. TrafficText returns them untranslated, converted from
 * UTF-8 once on first use, and TrafficTextSources exposes the raw entries in the same order.
 */
#include "link/TrafficTexts.h"

#include <QCoreApplication>

#include <array>

namespace {

// Entries follow TrafficTextId order. A new id needs its text at the same position, or every later
// id picks up its neighbour's text.
constexpr const char* kSources[] = {
    QT_TRANSLATE_NOOP("TrafficText", "数据包"),
    QT_TRANSLATE_NOOP("TrafficText", "未知命令 %1"),
    QT_TRANSLATE_NOOP("TrafficText", "就绪"),
    QT_TRANSLATE_NOOP("TrafficText", "应答"),
    QT_TRANSLATE_NOOP("TrafficText", "握手应答"),
    QT_TRANSLATE_NOOP("TrafficText", "终端信息"),
    QT_TRANSLATE_NOOP("TrafficText", "模式回显"),
    QT_TRANSLATE_NOOP("TrafficText", "区号回显"),
    QT_TRANSLATE_NOOP("TrafficText", "接收完毕"),
    QT_TRANSLATE_NOOP("TrafficText", "字库数据"),
    QT_TRANSLATE_NOOP("TrafficText", "图象数据"),
    QT_TRANSLATE_NOOP("TrafficText", "通信失败"),
    QT_TRANSLATE_NOOP("TrafficText", "版本"),
    QT_TRANSLATE_NOOP("TrafficText", "波特率"),
    QT_TRANSLATE_NOOP("TrafficText", "波特率代码"),
    QT_TRANSLATE_NOOP("TrafficText", "模式"),
    QT_TRANSLATE_NOOP("TrafficText", "区"),
    QT_TRANSLATE_NOOP("TrafficText", "字体"),
    QT_TRANSLATE_NOOP("TrafficText", "保护字"),
    QT_TRANSLATE_NOOP("TrafficText", "，"),
    QT_TRANSLATE_NOOP("TrafficText", "%1（代码 %2）"),
    QT_TRANSLATE_NOOP("TrafficText", "%1/%2，%3 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "数据包只有 %1 字节，至少应有 %2 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "没有命令码 %1"),
    QT_TRANSLATE_NOOP("TrafficText", "开始字节是 %1，应为 FD"),
    QT_TRANSLATE_NOOP("TrafficText", "结束标志是 %1，应为 DD CC BB AA"),
    QT_TRANSLATE_NOOP("TrafficText", "长度字段为 %1，数据实际 %2 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "应为就绪字节 FC，收到 %1"),
    QT_TRANSLATE_NOOP("TrafficText", "没有命令在等待应答"),
    QT_TRANSLATE_NOOP("TrafficText", "应为 %1"),
    QT_TRANSLATE_NOOP("TrafficText", "摘要应为 %1 字节，收到 %2 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "应为 1 字节，收到 %1 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "回显 %1 与请求的 %2 不同"),
    QT_TRANSLATE_NOOP("TrafficText", "应为 %1 字节，收到 %2 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "回显区 %1 与请求的区 %2 不同"),
    QT_TRANSLATE_NOOP("TrafficText", "应为接收完毕字节 FE，收到 %1"),
    QT_TRANSLATE_NOOP("TrafficText", "没有上传命令在等待数据"),
    QT_TRANSLATE_NOOP("TrafficText", "数据应为 %1 字节，实际 %2 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "数据应至少为 %1 字节，实际 %2 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "第 %1 个数据字节是 %2，应为 %3"),
    QT_TRANSLATE_NOOP("TrafficText", "%1=%2 超出 %3 … %4"),
    QT_TRANSLATE_NOOP("TrafficText", "保护字 %1 与约定的 %2 不同"),
    QT_TRANSLATE_NOOP("TrafficText", "波特率代码 %1 不在波特率表中"),
    QT_TRANSLATE_NOOP("TrafficText", "区号应为 1 或 2 字节，实际 %1 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "文字缺少结尾的 0 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "文字的结尾 0 字节后还有 %1 字节"),
    QT_TRANSLATE_NOOP("TrafficText", "模式请求 %1 不是 00 05 或 FF 12"),
    QT_TRANSLATE_NOOP("TrafficText", "字库代码 %1 未知"),
};
// This catches a missing or extra entry at compile time, but two swapped entries still compile.
static_assert(std::size(kSources) == size_t(TrafficTextId::Count), "one text for every id");

} // namespace

const QString& TrafficText(TrafficTextId id) {
    // Made once, so records share them.
    static const std::array<QString, size_t(TrafficTextId::Count)> texts = [] {
        std::array<QString, size_t(TrafficTextId::Count)> list;
        for (size_t i = 0; i < list.size(); ++i) {
            list[i] = QString::fromUtf8(kSources[i]);
        }
        return list;
    }();
    // The id must be below TrafficTextId::Count, since the index is not checked.
    return texts[size_t(id)];
}

// These are the untranslated UTF-8 sources in enum order, for callers that need the forms
// themselves rather than QStrings.
std::span<const char* const> TrafficTextSources() {
    return kSources;
}
