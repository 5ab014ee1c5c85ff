#pragma once
// The engine layer the game is written against: scene objects and their
// components, the frame loop and its clocks, delayed calls, routines, events,
// tweens, scenes and the content loader, random numbers and safe parsing.

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/engine/Parse.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/math.h"
