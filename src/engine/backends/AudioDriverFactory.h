#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zova {

class TAudioDriver;

// The driver of an audio group's family (its record's Driver attribute),
// closed and given the path of its own record below the group's record
// (groupPath + "/zoBassDriver" or "/zoFModDriver"); none for a family the
// system does not know.
std::unique_ptr<TAudioDriver> CreateAudioDriver(std::string_view family,
                                                const std::string& groupPath);

// Adds a driver family (tests use it for drivers of their own); a later
// registration of a name replaces the earlier one. Built-in families are
// known without registration.
using TAudioDriverMaker = std::unique_ptr<TAudioDriver> (*)(const std::string& groupPath);
void RegisterAudioDriverFamily(std::string_view family, TAudioDriverMaker maker);
void UnregisterAudioDriverFamily(std::string_view family);

}  // namespace zova
