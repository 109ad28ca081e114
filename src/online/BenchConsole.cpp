/*
 * Each line goes to the developer log first, so it is recorded even when no console instance
 * exists to show it.
 */
#include "online/BenchConsole.h"

#include "engine/Log.h"
#include "online/OnlineTexts.h"

void BenchConsole::Line(const std::string& line, bool problem) {
    if (problem) eng::LogWarning(line);
    else eng::LogInfo(line);
    if (Instance) Instance->Show(line);
}

void BenchConsole::Show(const std::string& line) {
    lines_.push_back(online::EscapeRichText(line));
    while (lines_.size() > kMaxLines) lines_.pop_front();
    // The line is already stored, so it appears with the next call once a text is attached.
    if (!txtLines) return;
    std::string text;
    for (const auto& l : lines_) text += (text.empty() ? "" : "\n") + l;
    txtLines->SetText(text);
}
