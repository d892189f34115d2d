// The library's tags and ratings: written to the catalogue first, then to the records, then
// announced.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "catalog/album_database.h"
#include "catalog/library.h"

namespace catalog {

namespace {

// The pictures once each, in the order given.
std::vector<FileEntry*> withoutRepeats(const std::vector<FileEntry*>& pictures) {
    // A picture given twice would otherwise be written twice and get the same tag twice in its
    // record. Null entries are left out: A, B, A, null gives A, B.
    std::vector<FileEntry*> once;
    std::unordered_set<const FileEntry*> seen;
    for (FileEntry* entry : pictures)
        if (entry && seen.insert(entry).second) once.push_back(entry);
    return once;
}

// Runs the writes in one transaction: all of them are kept, or none when one fails. Inside a
// transaction that is already open (an album being indexed) it fails: the change would be
// dropped with that album should its writing fail.
template <typename Writes>
bool writeInOneTransaction(AlbumDatabase& database, Writes writes) {
    // The result is true only once commit has succeeded. Callers change the tree and the picture
    // records after that, so a refused write leaves memory as it was.
    Transaction transaction(database);
    if (!transaction.began()) return false;
    if (writes()) return transaction.commit();
    transaction.rollback();
    return false;
}

// Compares place by place: a different length, or the same tags in another order, counts as a
// change.
bool sameTags(const std::vector<Tag>& stored, const std::vector<Tag>& held) {
    return std::equal(stored.begin(), stored.end(), held.begin(), held.end(), [](const Tag& a, const Tag& b) {
        return a.id == b.id && a.parentId == b.parentId && a.position == b.position && a.name == b.name &&
               a.group == b.group;
    });
}

// The marks of each picture, in the order they were written, of the tags the tree holds.
std::unordered_map<int32_t, std::vector<int32_t>> marksByGuid(const TagTree& tree, const std::vector<TagMark>& marks) {
    // Looked up per mark: the tree's own look-up walks every tag.
    std::unordered_set<int32_t> held;
    for (const Tag& tag : tree.items()) held.insert(tag.id);
    std::unordered_map<int32_t, std::vector<int32_t>> byGuid;
    for (const TagMark& mark : marks)
        if (held.count(mark.tagId)) byGuid[mark.guid].push_back(mark.tagId);
    return byGuid;
}

}  // namespace

// Another program (the companion) may have tagged and rated pictures, and made, renamed or
// deleted tags: what the catalogue holds now is shown, as if done here. What cannot be read
// whole is left as the library has it.
void Library::takeOthersMarks() {
    bool tagsRead = false;
    bool marksRead = false;
    std::vector<Tag> stored = database_.loadTags(&tagsRead);
    const std::vector<TagMark> marks = database_.loadTagMarks(&marksRead);
    std::unordered_map<int32_t, int32_t> ratings;
    const bool ratingsRead = database_.loadRatings(ratings);
    // Tags and marks count together: marks are filtered by the tree, so a new tree with unread
    // marks, or the reverse, would strip tags from pictures or miss some.
    const bool wholeTags = tagsRead && marksRead;
    const bool tagsChanged = wholeTags && !sameTags(stored, tags_.items());
    if (tagsChanged) tags_ = TagTree(std::move(stored));
    // Runs after the tree has been replaced, so that marks of a tag made by the other program pass
    // the filter.
    const auto byGuid = marksByGuid(tags_, marks);
    const std::vector<int32_t> none;
    std::vector<FileEntry*> changed;
    for (Album* album : albums_) {
        for (FileEntry* entry : album->files) {
            const auto rating = ratings.find(entry->guid);
            const auto found = byGuid.find(entry->guid);
            // A picture with no marks is compared with an empty list, so taking off its last tag
            // elsewhere clears it here too. The order counts: 3, 5 stored against 5, 3 held is a
            // change.
            const std::vector<int32_t>& tags = found == byGuid.end() ? none : found->second;
            // A picture the ratings do not mention keeps its ranking.
            const bool rated = ratingsRead && rating != ratings.end() && rating->second != entry->ranking;
            const bool tagged = wholeTags && tags != entry->tags;
            if (rated) entry->ranking = rating->second;
            if (tagged) entry->tags = tags;
            if (rated || tagged) changed.push_back(entry);
        }
    }
    // The tree and the records are both up to date before the first call, so an observer can read
    // either.
    if (tagsChanged) observers_.tagsChanged();
    if (!changed.empty()) observers_.picturesChanged(changed);
}

void Library::attachMarks(const std::vector<std::unique_ptr<Album>>& albums) {
    // Most loads again find no new album: the whole table of marks is not read for nothing.
    if (albums.empty()) return;
    const std::vector<TagMark> marks = database_.loadTagMarks();
    if (marks.empty()) return;
    std::unordered_map<int32_t, FileEntry*> byGuid;
    for (const auto& album : albums)
        for (FileEntry* entry : album->files) byGuid.emplace(entry->guid, entry);
    // The tree must hold the tags by now: a mark whose tag it does not find is dropped. Marks of
    // pictures outside these albums and marks already carried are passed over, so running this
    // twice adds nothing twice.
    for (const TagMark& mark : marks) {
        auto found = byGuid.find(mark.guid);
        if (found != byGuid.end() && tags_.find(mark.tagId) && !found->second->carries(mark.tagId))
            found->second->tags.push_back(mark.tagId);
    }
}

int32_t Library::addTag(int32_t parentId, const std::string& name, bool group) {
    if (name.empty() || (parentId != Tag::kTopId && !tags_.find(parentId))) return 0;
    Tag tag;
    tag.parentId = parentId;
    tag.position = tags_.nextPosition(parentId);
    tag.name = name;
    tag.group = group;
    // The insert comes before the tree: the id is not set here, and what add stores and the caller
    // gets is read from the record after insertTag had it.
    if (!writeInOneTransaction(database_, [&] { return database_.insertTag(tag); })) return 0;
    tags_.add(tag);
    observers_.tagsChanged();
    return tag.id;
}

int32_t Library::makeTagPath(const std::vector<std::string>& names) {
    if (names.empty() || std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }))
        return 0;
    // The part of the path the tree has already.
    size_t existing = 0;
    int32_t parentId = Tag::kTopId;
    // Tries longer and longer beginnings of the path. For People, Family, Anna with only People in
    // the tree, existing stops at 1 and parentId is the id of People.
    for (; existing < names.size(); ++existing) {
        const Tag* found = tags_.findPath({names.begin(), names.begin() + long(existing) + 1});
        if (!found) break;
        parentId = found->id;
    }
    if (existing == names.size()) return parentId;
    std::vector<Tag> made;
    const bool written = writeInOneTransaction(database_, [&] {
        for (size_t i = existing; i < names.size(); ++i) {
            Tag tag;
            // In that example Family goes below People at the position nextPosition gives, then
            // Anna below Family at position 0, since a group made just now has nothing else below
            // it. The parent's id comes from its own insert, so the names must be written from the
            // top down.
            tag.parentId = made.empty() ? parentId : made.back().id;
            tag.position = made.empty() ? tags_.nextPosition(parentId) : 0;
            tag.name = names[i];
            tag.group = i + 1 < names.size();
            if (!database_.insertTag(tag)) return false;
            made.push_back(tag);
        }
        return true;
    });
    if (!written) return 0;
    // Nothing is added to the tree inside the transaction, because a later name may still fail and
    // undo the rows before it.
    for (const Tag& tag : made) tags_.add(tag);
    observers_.tagsChanged();
    return made.back().id;
}

bool Library::renameTag(int32_t tagId, const std::string& name) {
    const Tag* tag = tags_.find(tagId);
    if (!tag || name.empty()) return false;
    // An unchanged name succeeds without a write or an announcement.
    if (tag->name == name) return true;
    if (!writeInOneTransaction(database_, [&] { return database_.renameTag(tagId, name); })) return false;
    tags_.rename(tagId, name);
    observers_.tagsChanged();
    return true;
}

bool Library::deleteTag(int32_t tagId) {
    std::vector<int32_t> ids = tags_.withItemsBelow(tagId);
    if (ids.empty()) return false;
    const bool written = writeInOneTransaction(database_, [&] {
        // Also what another program put below meanwhile: left, it would show nowhere.
        bool complete = false;
        const TagTree stored(database_.loadTags(&complete));
        // ids grows inside the transaction, so the steps after it also cover items the tree here
        // does not hold. When the read is incomplete, the ids known here are deleted alone.
        for (int32_t id : complete ? stored.withItemsBelow(tagId) : std::vector<int32_t>())
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        return std::all_of(ids.begin(), ids.end(), [&](int32_t id) { return database_.deleteTag(id); });
    });
    if (!written) return false;
    tags_.remove(ids);
    const std::unordered_set<int32_t> gone(ids.begin(), ids.end());
    std::vector<FileEntry*> changed;
    for (Album* album : albums_) {
        for (FileEntry* entry : album->files) {
            const size_t before = entry->tags.size();
            auto& marks = entry->tags;
            // A picture may carry several of the deleted tags; it is listed once, when its count
            // of marks has shrunk.
            marks.erase(std::remove_if(marks.begin(), marks.end(), [&](int32_t id) { return gone.count(id) > 0; }),
                        marks.end());
            if (marks.size() != before) changed.push_back(entry);
        }
    }
    observers_.tagsChanged();
    if (!changed.empty()) observers_.picturesChanged(changed);
    return true;
}

bool Library::tagPictures(int32_t tagId, const std::vector<FileEntry*>& pictures) {
    return changeMarks(tagId, pictures, true);
}

bool Library::untagPictures(int32_t tagId, const std::vector<FileEntry*>& pictures) {
    return changeMarks(tagId, pictures, false);
}

bool Library::changeMarks(int32_t tagId, const std::vector<FileEntry*>& pictures, bool put) {
    if (!tags_.find(tagId)) return false;
    std::vector<FileEntry*> changing;
    // Picks the pictures whose state differs from the one wanted: tagging A and B when A carries
    // the tag writes B alone, and untagging them writes A alone.
    for (FileEntry* entry : withoutRepeats(pictures))
        if (entry->carries(tagId) != put) changing.push_back(entry);
    // Nothing to do counts as success, with no transaction and no announcement.
    if (changing.empty()) return true;
    const bool written = writeInOneTransaction(database_, [&] {
        return std::all_of(changing.begin(), changing.end(), [&](const FileEntry* entry) {
            const TagMark mark{entry->guid, tagId};
            return put ? database_.insertTagMark(mark) : database_.deleteTagMark(mark);
        });
    });
    if (!written) return false;
    for (FileEntry* entry : changing) {
        if (put)
            entry->tags.push_back(tagId);
        else
            entry->tags.erase(std::remove(entry->tags.begin(), entry->tags.end(), tagId), entry->tags.end());
    }
    observers_.picturesChanged(changing);
    return true;
}

bool Library::ratePictures(const std::vector<FileEntry*>& pictures, int32_t rating) {
    // Checked before anything is written, so a rating out of range changes no picture.
    if (rating < 0 || rating > FileEntry::kMaxRating) return false;
    std::vector<FileEntry*> changing;
    for (FileEntry* entry : withoutRepeats(pictures))
        if (entry->ranking != rating) changing.push_back(entry);
    if (changing.empty()) return true;
    const bool written = writeInOneTransaction(database_, [&] {
        return std::all_of(changing.begin(), changing.end(),
                           [&](const FileEntry* entry) { return database_.updateRanking(entry->guid, rating); });
    });
    if (!written) return false;
    for (FileEntry* entry : changing) entry->ranking = rating;
    observers_.picturesChanged(changing);
    return true;
}

// Walks every picture of the library and tests for this id itself: asking for a group does not
// gather the tags below it.
std::vector<FileEntry*> Library::picturesTagged(int32_t tagId) const {
    std::vector<FileEntry*> found;
    for (Album* album : albums_)
        for (FileEntry* entry : album->files)
            if (entry->carries(tagId)) found.push_back(entry);
    return found;
}

}  // namespace catalog
