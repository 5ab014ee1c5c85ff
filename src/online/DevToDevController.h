#pragma once
// The second analytics service's hook. It ships no key and no application id:
// they would be secrets inside the app, and nothing reads them. The component
// only marks where that service would attach.

#include "platform/engine.h"

class DevToDevController : public Component {};
