// Start-up cost of the catalogue: loading every album with its pictures, against one plain
// scan of the pictures table through the same SQLite library; and the insert throughput of
// one album's transaction.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "catalog/album_database.h"

namespace {

constexpr int kAlbums = 2000;
// With 2000 albums this makes 100,000 rows in the pictures table, the load that both the start-up
// load and the plain scan are timed on.
constexpr int kPicturesPerAlbum = 50;
// 64 x 32 noisy pixels: an LZO blob of about 6 KB, as a real thumbnail gives.
constexpr int kThumbnailWidth = 64;
constexpr int kThumbnailHeight = 32;
constexpr int kInsertBatch = 1000;
// Each timing keeps the lowest of the three runs, so a run slowed by other work on the machine
// doesn't decide the result.
constexpr int kRepeats = 3;
// One statement per album scans the whole table each time; a few albums show its cost.
constexpr int kPerAlbumSample = 20;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Draws one random number per byte and keeps its low eight bits. Noise hardly compresses, so the
// stored blob stays close to the size of the raw pixels.
std::unique_ptr<common::PixelBuffer> noisyThumbnail(std::mt19937& random) {
    auto picture = std::make_unique<common::PixelBuffer>(kThumbnailWidth, kThumbnailHeight);
    for (int64_t i = 0; i < picture->byteCount(); ++i) picture->pixels[i] = uint8_t(random());
    return picture;
}

// The guid counter is the caller's and runs on from album to album: building 2000 albums of 50
// uses 1 to 100,000, and the later insert batch starts at 100,001. That keeps every picture's guid
// distinct across the whole database.
void addAlbum(catalog::AlbumDatabase& database, const std::string& path, int pictures, int32_t& guid,
              std::mt19937& random) {
    auto album = std::make_unique<catalog::Album>(path, nullptr);
    album->albumId = database.takeAlbumId();
    // Spans the picture rows, the thumbnails and the album row. It is declared after the album, so
    // it ends before the album is destroyed.
    catalog::Transaction transaction(database);
    for (int i = 0; i < pictures; ++i) {
        // Lives for one round and is never put into the album's file list, so memory holds one
        // thumbnail at a time, however large the batch.
        catalog::FileEntry entry(album.get());
        entry.guid = guid++;
        // Counting from 10000 keeps the names equally long: 50 pictures give IMG_10000.JPG to
        // IMG_10049.JPG.
        entry.setPath(path + "/IMG_" + std::to_string(10000 + i) + ".JPG");
        entry.fileSize = 3000000 + i;
        entry.modificationDate = 1500000000 + i;
        entry.pictureDate = 1500000000 + i;
        entry.comment = "Canon EOS 40D";
        entry.orientation = 1;
        entry.width = 3888;
        entry.height = 2592;
        entry.picture = noisyThumbnail(random);
        database.insertFileEntry(entry);
        database.insertThumbnail(entry);
    }
    database.insertAlbum(*album);
}

// Spreads the albums over twenty year folders, so index 41 gives the folder 2001 and the name
// Album 41. The index in the last part keeps every path unique.
std::string albumPath(int index) { return "/home/anna/Pictures/" + std::to_string(2000 + index % 20) + "/Album " + std::to_string(index); }

// Opening the database is inside the clock. Closing it is not, because the elapsed time is taken
// before the local database object is destroyed.
double timeStartupLoad(const std::string& folder, size_t& pictures) {
    auto start = Clock::now();
    catalog::AlbumDatabase database(folder);
    pictures = 0;
    for (const auto& album : database.loadAlbums()) pictures += album->files.size();
    return secondsSince(start);
}

// What the start-up load cannot beat: every column of every row, read and thrown away.
double timePlainScan(const std::string& file, size_t& rows) {
    // Opening, preparing, finalizing and closing all count here, so the scan carries its own
    // set-up cost as the start-up load does.
    auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT albumId, guid, path, fileSize, modificationDate, pictureDate, ranking, comment, "
                       "orientation, width, height FROM fileEntries;",
                       -1, &statement, nullptr);
    rows = 0;
    // Being volatile, it forces a real store for each column, so the compiler can't discard the
    // values as unused.
    volatile size_t sink = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 11; ++column) {
            // Columns 2 and 7 are path and comment, the text ones; the other nine are read as
            // integers. A change to the SELECT list must be matched here and in the loop's bound
            // of 11.
            if (column == 2 || column == 7)
                sink = sink + size_t(sqlite3_column_bytes(statement, column)) + (sqlite3_column_text(statement, column) != nullptr);
            else
                sink = sink + size_t(sqlite3_column_int(statement, column));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return secondsSince(start);
}

// The load as one statement per album would do it, for the first albums only.
double timePerAlbumLoad(const std::string& folder, int albums) {
    catalog::AlbumDatabase database(folder);
    // Loaded before the clock starts, since only the ids are wanted from it; the time returned
    // covers the per-album statements alone.
    const auto stored = database.loadAlbums();
    auto start = Clock::now();
    for (int i = 0; i < albums && i < int(stored.size()); ++i) {
        catalog::Album album;
        album.albumId = stored[size_t(i)]->albumId;
        database.loadFileEntries(album);
    }
    return secondsSince(start);
}

}  // namespace

int main() {
    // mkdtemp writes the final name over the X's, so this must be a writable array. From then on
    // it holds the folder that is removed at the end.
    char pattern[] = "/tmp/lumavista-catalog-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string folder = std::string(pattern) + "/Lumavista";
    // The fixed seed gives the same sequence of thumbnails on each run.
    std::mt19937 random(20041231);
    int32_t guid = 1;

    std::printf("building %d albums of %d pictures with %dx%d thumbnails in %s ...\n", kAlbums, kPicturesPerAlbum,
                kThumbnailWidth, kThumbnailHeight, folder.c_str());
    auto buildStart = Clock::now();
    {
        // The inner scope closes the database before the timings, which each open the file anew.
        catalog::AlbumDatabase database(folder);
        for (int i = 0; i < kAlbums; ++i) addAlbum(database, albumPath(i), kPicturesPerAlbum, guid, random);
    }
    std::printf("built in %.1f s\n", secondsSince(buildStart));

    double bestLoad = 1e9, bestScan = 1e9;
    size_t pictures = 0, rows = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        // Scan and load take turns, so a slow spell of the machine tends to touch both and not
        // just one side of the ratio.
        bestScan = std::min(bestScan, timePlainScan(folder + "/thumbnails.db", rows));
        bestLoad = std::min(bestLoad, timeStartupLoad(folder, pictures));
    }
    std::printf("start-up load (albums + every album's pictures): %8.1f ms  (%zu pictures)\n", bestLoad * 1e3, pictures);
    std::printf("plain scan of fileEntries (same SQLite):         %8.1f ms  (%zu rows)\n", bestScan * 1e3, rows);
    std::printf("ratio load / scan: %.2f (target at most 1.5)\n", bestLoad / bestScan);
    // The sample's time is divided by its 20 albums, then scaled up to all 2000 in the line
    // printed: 5 ms per album would be shown as about 10 s.
    double perAlbum = timePerAlbumLoad(folder, kPerAlbumSample) / kPerAlbumSample;
    std::printf("for comparison, one statement per album: %.1f ms per album, about %.1f s for %d albums\n",
                perAlbum * 1e3, perAlbum * kAlbums, kAlbums);

    double insertSeconds = 0;
    {
        catalog::AlbumDatabase database(folder);
        database.loadAlbums();
        auto start = Clock::now();
        // The clock covers all that addAlbum does, the making of the noise thumbnails included,
        // and stops once its transaction object is gone. Opening the database and loading its
        // albums come before it.
        addAlbum(database, "/home/anna/Pictures/new", kInsertBatch, guid, random);
        insertSeconds = secondsSince(start);
    }
    std::printf("insert: one album transaction of %d pictures with thumbnails: %.1f ms, %.0f pictures/s\n",
                kInsertBatch, insertSeconds * 1e3, kInsertBatch / insertSeconds);

    std::string remove = std::string("rm -rf '") + pattern + "'";
    // A folder that can't be removed makes the program exit with 1, even though the figures have
    // been printed.
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}
