#pragma once
// Whether the machine can reach a network at all. Airplane mode here means "no
// route anywhere but loopback", read from the kernel's IPv4 and IPv6 route tables.
#include <string>
#include <string_view>

namespace engine::Device {

bool IsAirplaneMode();

// True when an IPv4 route table (/proc/net/route text) holds a usable route on an
// interface other than loopback.
bool HasIPv4Route(std::string_view routeTableText);
// The same for /proc/net/ipv6_route text (default or global route off loopback).
bool HasIPv6Route(std::string_view routeTableText);

// Tests point the probe at their own files; empty strings restore the defaults.
void SetRouteTablePaths(std::string ipv4Path, std::string ipv6Path);

}  // namespace engine::Device
