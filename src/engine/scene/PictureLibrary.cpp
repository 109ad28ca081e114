/*
 * Turns a picture name into a texture, looking first in one table of pictures defined at run time
 * and then in the assets folder. The table is shared by all libraries, while each library
 * remembers its own answers along with the number of the definition behind them. A definition that
 * was added, replaced or forgotten is therefore noticed at the next Get, with no need to notify
 * the libraries. The table and its counter have no lock, so calls must not overlap between
 * threads.
 */
#include "engine/scene/PictureLibrary.h"

#include "engine/Resources.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

struct DefinedPicture {
    std::string file;   // read from this file when set, else made of the pixels below
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    int definition = 0;
};

std::map<std::string, DefinedPicture>& Defined() {
    static std::map<std::string, DefinedPicture> defined;
    return defined;
}

// Starts at 1 because Resolve uses 0 for the assets folder. A name forgotten and defined again
// gets a new number, so remembered answers still go stale.
int NextDefinition() {
    static int counter = 0;
    return ++counter;
}

}  // namespace

void PictureLibrary::Define(const std::string& name, int width, int height, std::vector<std::uint32_t> rgbaPixels) {
    // One value per pixel: a 4 by 2 picture needs exactly 8. Bad input leaves an earlier
    // definition of the name in place. Widening before the multiplication keeps large sizes from
    // overflowing int.
    if (width <= 0 || height <= 0 || rgbaPixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    Defined()[name] = DefinedPicture{{}, width, height, std::move(rgbaPixels), NextDefinition()};
}

void PictureLibrary::DefineFile(const std::string& name, const std::string& path) {
    if (path.empty()) return;
    Defined()[name] = DefinedPicture{path, 0, 0, {}, NextDefinition()};
}

void PictureLibrary::ForgetDefined(const std::string& name) { Defined().erase(name); }

std::string PictureLibrary::AssetName(const std::string& pictureName) { return "pictures/" + pictureName + ".png"; }

const Texture* PictureLibrary::Get(const Picture& picture, bool greyscale) {
    if (picture.empty()) return nullptr;
    const Texture* texture = Resolve(picture.name);
    if (greyscale && texture && texture->Greyscale()) return texture->Greyscale();
    return texture;
}

const Texture* PictureLibrary::Resolve(const std::string& name) {
    const auto defined = Defined().find(name);
    const int definition = defined != Defined().end() ? defined->second.definition : 0;
    // A name first found in the assets is remembered with 0. If Define then gives it 5, the
    // numbers differ and it is resolved again; after ForgetDefined the current number is 0 and it
    // goes back to the assets.
    if (auto found = resolved_.find(name); found != resolved_.end() && found->second.definition == definition)
        return found->second.texture;

    const Texture* texture = nullptr;
    if (defined != Defined().end()) {
        const DefinedPicture& made = defined->second;
        texture = made.file.empty()
                      ? textures_.FromPixels("defined:" + name, made.width, made.height, made.pixels.data())
                      : textures_.Get(made.file);
    } else if (auto path = ResourcePath(AssetName(name))) {  // a miss logs its one line there
        texture = textures_.Get(path->string());
    } else {
        texture = textures_.Placeholder();
    }
    // The placeholder is remembered too, so a missing asset is not searched for again on every
    // draw.
    resolved_[name] = Resolved{texture, definition};
    return texture;
}

}  // namespace eng
