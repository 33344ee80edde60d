/*
 * Makes the server interface component available from the registry under its string name.
 */
#include "services/http/http_registration.h"

#include "platform/core/component_registry.h"
#include "services/http/server_interface.h"

void RegisterHttpComponents() { engine::ComponentRegistry::Get().Register<ServerInterface>("ServerInterface"); }
