// The phone build's asset libraries.
#include "resources/ResourcesConfigAndroid.h"

namespace pelloria {

const std::vector<ResourceRecord> ResourcesConfigAndroid::resourcesConfig = {
    {"level_screen", "10"}, {"menu_screens", "3.5"}, {"sounds", "4"}, {"intro", "3"}, {"cutscenes", "3.5"},
};

}  // namespace pelloria
