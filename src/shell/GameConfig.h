#pragma once
// The shell's build configuration (assets/config/game.json): the settings screen's outbound
// links, the store page, the application identifier, the image cache folder, the default
// remote-configuration values and the languages of the settings' language selector.
#include "shell/LanguageCode.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct GameConfig {
    // One entry of the settings' language selector: the language and its display name.
    struct LanguageOption {
        LanguageCode code = LanguageCode::EN;
        std::string name;
    };

    static constexpr const char* kFileName = "config/game.json";  // under the assets folder

    std::string appIdentifier = "com.ostrane.conquest";
    std::string storePagePrefix = "market://details?id=";  // the identifier is appended
    std::string storePageWebPrefix = "https://play.google.com/store/apps/details?id=";

    std::string facebookLink = "https://facebook.example.com/ostranegames";
    std::string twitterLink = "https://twitter.example.com/ostranegames";
    std::string instagramLink = "https://instagram.example.com/ostranegames";
    std::string tiktokLink = "https://tiktok.example.com/@ostranegames";
    std::string moreGamesAndroid = "https://store.example.com/developer/ostrane-games";

    std::string imageCacheFolder = "image_cache";

    // Remote-configuration defaults by key ("url_android", "url_img_android", "json_android"),
    // each as the text the remote configuration would hand out.
    std::map<std::string, std::string> remoteDefaults = BuiltInRemoteDefaults();

    std::vector<LanguageOption> languages = BuiltInLanguages();

    // The store page of this application: the prefix followed by the identifier.
    std::string StorePageLink() const { return storePagePrefix + appIdentifier; }
    // The same page on the web, for devices without the store application.
    std::string StorePageWebLink() const { return storePageWebPrefix + appIdentifier; }
    // The remote default of `key`, or "" when there is none.
    std::string RemoteDefault(const std::string& key) const;

    // Reads the configuration from JSON text. Empty or unreadable text gives the built-in
    // values; a field that is missing or of the wrong kind keeps its built-in value. Any
    // such problem is reported in one developer-log line.
    static GameConfig FromJson(std::string_view jsonText);

    static std::map<std::string, std::string> BuiltInRemoteDefaults();
    static std::vector<LanguageOption> BuiltInLanguages();
};
