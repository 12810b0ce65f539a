#include "capture/topic.h"
// Placeholder until the topic capture lands.
bool cutTopic(PassState&) { return false; }
