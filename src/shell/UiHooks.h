#pragma once
// Wiring points between the shell's screen logic and the widgets the scenes attach later.
// Each one remembers what the logic last asked of it (so headless runs can read it) and
// forwards the request to the widget when one is wired in.
#include "engine/Records.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A text label: the shown text and whether colour tags in it are read.
struct LabelRef {
    std::string shown;
    bool richText = true;
    std::function<void(const std::string& text, bool richText)> sink;

    void Show(const std::string& text, bool readTags = true) {
        shown = text;
        richText = readTags;
        if (sink) sink(text, readTags);
    }
};

// A text input field: its text, and a notification when the player changes it.
struct InputFieldRef {
    std::string text;
    std::function<void(const std::string&)> sink;   // the widget shows the text
    void SetText(const std::string& t) {
        text = t;
        if (sink) sink(t);
    }
};

// An animator: triggers and booleans the logic sets on it.
struct AnimatorRef {
    std::vector<std::string> triggers;          // every trigger set, in order
    std::map<std::string, bool> bools;
    std::function<void(const std::string&)> triggerSink;
    std::function<void(const std::string&, bool)> boolSink;

    void SetTrigger(const std::string& name) {
        triggers.push_back(name);
        if (triggerSink) triggerSink(name);
    }
    void SetBool(const std::string& name, bool value) {
        bools[name] = value;
        if (boolSink) boolSink(name, value);
    }
};

// An image widget: the picture it shows.
struct ImageRef {
    eng::Picture picture;
    std::function<void(const eng::Picture&)> sink;
    void Show(const eng::Picture& p) {
        picture = p;
        if (sink) sink(p);
    }
};

// A skeletal figure: the animation on each track.
struct SkeletonRef {
    struct Entry {
        int track;
        std::string animation;
        bool loop;
    };
    std::vector<Entry> history;   // every animation set, in order
    std::function<void(int, const std::string&, bool)> sink;

    void SetAnimation(int track, const std::string& animation, bool loop) {
        history.push_back({track, animation, loop});
        if (sink) sink(track, animation, loop);
    }
    std::string Current() const { return history.empty() ? std::string() : history.back().animation; }
};
