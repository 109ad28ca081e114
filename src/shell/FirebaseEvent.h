#pragma once
// One analytics event kept by the queued operations until the service is ready.
#include <string>

class FirebaseEvent {
public:
    FirebaseEvent(bool isSelectContent, std::string string1, std::string string2)
        : isSelectContent_(isSelectContent), str1_(std::move(string1)), str2_(std::move(string2)) {}

    bool isSelectContent() const { return isSelectContent_; }
    const std::string& GetStr1() const { return str1_; }
    const std::string& GetStr2() const { return str2_; }

private:
    bool isSelectContent_;
    std::string str1_;
    std::string str2_;
};
