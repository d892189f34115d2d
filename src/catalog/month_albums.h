#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/album.h"

// The month grouping: one album per calendar month (local time) of the pictures' dates. Month
// albums borrow the folder albums' pictures. Built once at first use, never updated.

// Month key of a date: (years since 1900) x 12 + month (0 to 11), in local time.
int monthKey(int32_t date);
// "January 2005" for the key of January 2005.
std::string monthAlbumName(int key);

// Groups the pictures of the given folder albums into month albums, each sorted by date.
void groupByMonth(const std::vector<Album*>& folderAlbums, std::map<int, Album*>& months);

// The map from month key to month album over the catalogue's folder albums.
std::map<int, Album*>& monthAlbums();
// The month albums in ascending key order.
std::vector<Album*>& monthAlbumList();
