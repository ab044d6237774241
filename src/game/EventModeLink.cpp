/*
 * Routes event-mode calls through one replaceable table of function pointers.
 */
#include "game/EventModeLink.h"

#include "game/MenuCommands.h"
#include "game/StandIns.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"

namespace zel {

namespace {

// The initialisers are positional, so their order must match the struct's fields.
const EventModeLink kDefaults = {
    InitEventMode,    EventModeTick,     RunTypewriterStep,
    OnEventClick,     AdvanceEvent,      OnEventCancel,
    OnEventKeyAction, OnEventKeyRelease, standin::OnEventWheel,
    OnEventMouseMove, OpenSaveScreen,    [] { OpenLoadScreen(); },
    OpenBacklog,      SkipToNextChoice,  [] { return AnyWindowWithVisibility(1); },
};

// Only the address is kept, so an installed table must outlive its use here.
const EventModeLink* g_link = &kDefaults;

}  // namespace

const EventModeLink& EventModeEntries() { return *g_link; }
void SetEventModeLink(const EventModeLink* link) { g_link = link ? link : &kDefaults; }
const EventModeLink& DefaultEventModeLink() { return kDefaults; }

}  // namespace zel
