// The handler of each game state: the field step does one frame per call;
// the story's screens loop inside and return after storing the next state.
#pragma once
#include "field/field_step.h"
#include "story/story_screens.h"
