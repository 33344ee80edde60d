#pragma once

// Registers the services' components and hands the game's save buckets to the
// publisher layer (call before engine::Orvane::Open, or the open store is restarted
// with them).
void RegisterServicesComponents();
