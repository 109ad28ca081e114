#include "engine/Log.h"
#include "scenes/Scenes.h"

int main() {
    scenes::RegisterAll();
    eng::LogInfo(">> game starting");
    return 0;
}
