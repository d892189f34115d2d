// The catalogue's tags, tag marks and ratings.
#include <mutex>

#include "catalog/album_database.h"
#include "catalog/sqlite_support.h"

namespace catalog {

namespace {

// These texts stand in for SQLite's own, which has none for a write that ran well but touched no
// row.
constexpr const char* kPictureGoneText = "the picture is no longer in the catalogue";
constexpr const char* kTagGoneText = "the tag is no longer in the catalogue";
constexpr const char* kMarkGoneText = "the picture or the tag is no longer in the catalogue";

}  // namespace

using sqlite::bindText;
using sqlite::columnText;
using sqlite::ResetOnExit;

// Binds the values to parameters 1, 2 and so on in list order, so the list must follow the
// question marks of the SQL: {ranking, guid} sets the ranking of that guid, not the reverse. True
// means that the statement ran to its end, even if it changed nothing; runWriteOnRow adds that
// test.
bool AlbumDatabase::runWrite(Statement& statement, std::initializer_list<Value> values) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sqlite3_stmt* handle = prepared(statement);
    ResetOnExit reset(handle);
    int parameter = 1;
    if (handle) {
        for (const Value& value : values) {
            if (value.text)
                bindText(handle, parameter++, *value.text);
            else
                sqlite3_bind_int(handle, parameter++, value.number);
        }
    }
    const int result = stepOrError(handle);
    if (result == SQLITE_DONE) return true;
    // The message takes its text from lastFailure_, so the failure has to be noted first.
    noteFailure(result);
    messages_.statementFailed(lastFailure_.text);
    return false;
}

// The lock spans the write and the count, since sqlite3_changes speaks of the connection's latest
// write and another thread's could slip in between. The mutex is recursive, so runWrite can take
// it again.
bool AlbumDatabase::runWriteOnRow(Statement& statement, std::initializer_list<Value> values, const char* goneText) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!runWrite(statement, values)) return false;
    // An UPDATE counts the rows it matches, even when the new value equals the old, so renaming a
    // tag to its present name still succeeds.
    if (sqlite3_changes(connection_) > 0) return true;
    noteRowGone(goneText);
    return false;
}

// Rows read before an error are returned too; only complete tells a short list from a whole one,
// and it stays false when the statement cannot be prepared.
std::vector<Tag> AlbumDatabase::loadTags(bool* complete) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<Tag> tags;
    if (complete) *complete = false;
    sqlite3_stmt* statement = prepared(loadTags_);
    if (!statement) return tags;
    ResetOnExit reset(statement);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Tag tag;
        tag.id = sqlite3_column_int(statement, 0);
        tag.parentId = sqlite3_column_int(statement, 1);
        tag.position = sqlite3_column_int(statement, 2);
        tag.name = columnText(statement, 3);
        tag.group = sqlite3_column_int(statement, 4) != 0;
        tags.push_back(std::move(tag));
    }
    if (complete) *complete = result == SQLITE_DONE;
    return tags;
}

bool AlbumDatabase::insertTag(Tag& tag) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!runWriteOnRow(insertTag_, {tag.parentId, tag.position, tag.name, int32_t(tag.group)}, kTagGoneText))
        return false;
    // Read under the same lock as the insert, so no other insert through this object can replace
    // the rowid. When the insert fails, tag.id keeps its old value.
    tag.id = int32_t(sqlite3_last_insert_rowid(connection_));
    return true;
}

bool AlbumDatabase::renameTag(int32_t tagId, const std::string& name) {
    return runWriteOnRow(renameTag_, {name, tagId}, kTagGoneText);
}

bool AlbumDatabase::deleteTag(int32_t tagId) {
    return runWrite(deleteTagMarks_, {tagId}) && runWrite(deleteTag_, {tagId});
}

std::vector<TagMark> AlbumDatabase::loadTagMarks(bool* complete) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<TagMark> marks;
    if (complete) *complete = false;
    sqlite3_stmt* statement = prepared(loadTagMarks_);
    if (!statement) return marks;
    ResetOnExit reset(statement);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        marks.push_back({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)});
    if (complete) *complete = result == SQLITE_DONE;
    return marks;
}

// The map is cleared before anything can fail, so after false it is empty or holds only the
// ratings read so far.
bool AlbumDatabase::loadRatings(std::unordered_map<int32_t, int32_t>& ratings) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ratings.clear();
    sqlite3_stmt* statement = prepared(loadRatings_);
    if (!statement) return false;
    ResetOnExit reset(statement);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        ratings[sqlite3_column_int(statement, 0)] = sqlite3_column_int(statement, 1);
    return result == SQLITE_DONE;
}

bool AlbumDatabase::loadPictureMarks(int32_t guid, std::vector<int32_t>& tagIds) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    tagIds.clear();
    // A catalogue without the tag tables has no marks to read.
    if (!hasTagTables_) return true;
    sqlite3_stmt* statement = prepared(loadPictureMarks_);
    if (!statement) return false;
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 1, guid);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) tagIds.push_back(sqlite3_column_int(statement, 0));
    if (result == SQLITE_DONE) return true;
    // The failure is noted but no message is sent, unlike in runWrite. The ids read before it stay
    // in tagIds, so they count only when the result is true.
    noteFailure(result);
    return false;
}

// Success means that the picture carries the tag afterwards, so putting the same tag on twice
// returns true both times. When nothing was written, the lookup tells a mark already there from a
// picture or tag that is gone.
bool AlbumDatabase::insertTagMark(const TagMark& mark) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!runWrite(insertTagMark_, {mark.guid, mark.tagId})) return false;
    if (sqlite3_changes(connection_) > 0) return true;
    // Nothing written: the picture carries the tag already, or one of them is no longer there.
    sqlite3_stmt* statement = prepared(hasTagMark_);
    ResetOnExit reset(statement);
    if (statement) {
        sqlite3_bind_int(statement, 1, mark.guid);
        sqlite3_bind_int(statement, 2, mark.tagId);
        if (sqlite3_step(statement) == SQLITE_ROW) return true;
    }
    noteRowGone(kMarkGoneText);
    return false;
}

bool AlbumDatabase::deleteTagMark(const TagMark& mark) { return runWrite(deleteTagMark_, {mark.guid, mark.tagId}); }

bool AlbumDatabase::updateRanking(int32_t guid, int32_t ranking) {
    return runWriteOnRow(updateRanking_, {ranking, guid}, kPictureGoneText);
}

// SQLite reported no error here, so the code is set by hand: SQLITE_NOTFOUND is what foundNoRow
// tests for and what failureCause words as a change by another program.
void AlbumDatabase::noteRowGone(const char* text) {
    lastFailure_ = {SQLITE_NOTFOUND, text};
    messages_.statementFailed(lastFailure_.text);
}

}  // namespace catalog
