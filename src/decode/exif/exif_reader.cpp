// The parse: block header, directories in reading order, entries, then the second pass.
#include "decode/exif/exif_reader.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "decode/exif/exif_internal.h"
#include "decode/exif/maker_notes.h"

namespace exif {
namespace {

// Turns the payload into one flat list of properties in two passes. exif_parse checks the headers
// and queues the main directory chain; readAllDirectories empties that queue, making a property of
// each entry it accepts and taking in directories queued meanwhile. runSecondPass then walks the
// finished list and applies the rules, which may look up properties before or after their own.
// ExifData carries the shared state: the list and its tail, the queue, the visited positions and
// two budgets. releaseParseState drops that bookkeeping at the end, while the properties live
// until exif_free.
constexpr uint32_t kBlockSignatureSize = 6;  // "Exif" and two zero bytes
constexpr uint32_t kTiffSignatureSize = 4;    // byte order and 42
constexpr uint64_t kEntrySize = 12;
constexpr uint64_t kNextOffsetSize = 4;

template <typename T>
T* allocate() {
    T* object = new (std::nothrow) T();
    // Callers use the result without a null test, so outOfMemory must not return.
    if (!object) outOfMemory();
    return object;
}

}  // namespace

// Properties are made by the hundred and freed all at once, so they come out of blocks.
struct PropertyBlock {
    static constexpr uint32_t kCapacity = 32;
    PropertyBlock* next = nullptr;
    uint32_t used = 0;
    // Raw bytes, so a property is constructed when its slot is handed out. Deleting a block runs
    // no property destructors, which is why releaseProperties clears the texts first.
    alignas(ExifProperty) unsigned char storage[kCapacity * sizeof(ExifProperty)];
};

// The head block is the one with free slots: the 33rd property opens a second block. Blocks do not
// move, so pointers to properties stay good until releaseProperties.
ExifProperty* newProperty(ExifData& data) {
    PropertyBlock* block = data.propertyBlocks;
    if (!block || block->used == PropertyBlock::kCapacity) {
        block = allocate<PropertyBlock>();
        block->next = data.propertyBlocks;
        data.propertyBlocks = block;
    }
    return new (block->storage + sizeof(ExifProperty) * block->used++) ExifProperty();
}

namespace {

void appendProperty(ExifData& data, ExifProperty* property) {
    if (data.state.tail)
        data.state.tail->next = property;
    else
        data.properties = property;
    data.state.tail = property;
    updateFirstOfTagOnAppend(data, *property);
}

// The table is compared too, because a maker's own table may use the same tag number for something
// else.
bool isMakerNote(const ExifProperty* property) {
    return property && property->tag == kTagMakerNote && property->table == kStandardTags;
}

// The raw value field: a lone SHORT or byte as itself, anything else as a 32-bit number.
uint32_t rawValue(const uint8_t* field, uint16_t type, uint32_t count, bool bigEndian) {
    // A short value sits at the start of the field in either byte order. Big-endian 00 01 00 00 is
    // 1 as a SHORT but would be 65536 if read as 32 bits. Bytes are not sign-extended: an SBYTE of
    // 0xFF gives 255.
    if ((type == kTypeShort || type == kTypeSShort) && count <= 1) return read16(field, bigEndian);
    if ((type == kTypeByte || type == kTypeSByte || type == kTypeUndefined) && count == 1) return field[0];
    return read32(field, bigEndian);
}

void readEntry(ExifData& data, const DirectoryNode& directory, const uint8_t* entry, uint32_t sequence) {
    bool bigEndian = directory.tiff.bigEndian;
    uint16_t tag = read16(entry, bigEndian);
    uint16_t type = read16(entry + 2, bigEndian);
    uint32_t count = read32(entry + 4, bigEndian);
    const TagDef& row = findTagDef(directory.table, tag);
    if (type < kTypeByte || type > kTypeDouble) {
        warn("unknown TIFF field type; discarding", row.name);
        return;
    }
    // A mismatch is only warned about and the entry is kept. Directories hanging from a maker note
    // are exempt.
    if (!isMakerNote(directory.parent)) {
        if (row.type && row.type != type && tag != kTagUserComment) warn("field type mismatch", row.name);
        if (row.count && row.count != count) warn("field count mismatch", row.name);
    }
    ExifProperty* property = newProperty(data);
    property->tag = tag;
    property->type = type;
    property->count = count;
    property->field = entry + 8;
    property->value = rawValue(property->field, type, count, bigEndian);
    property->name = row.name;
    property->description = row.description;
    property->level = row.level;
    property->directory = sequence;
    property->table = directory.table;
    property->parent = directory.parent;
    property->tiff = directory.tiff;
    // The property joins the list before it is formatted, since insertChild links a child behind a
    // parent that is already there.
    appendProperty(data, property);
    formatWhileReading(*property, row, data);
}

// Needs a pending node, and hands it to the caller to delete. Clearing the tail with the last node
// keeps queueDirectories from linking to a deleted one.
DirectoryNode* popDirectory(ParseState& state) {
    DirectoryNode* node = state.pending;
    state.pending = node->next;
    if (!state.pending) state.pendingTail = nullptr;
    return node;
}

void readAllDirectories(ExifData& data) {
    // Numbers follow the order of the queue. The main chain is queued first, so IFD0 is 0 and the
    // directory it links to is 1, which adjustLevels relies on.
    for (uint32_t sequence = 0; data.state.pending; ++sequence) {
        DirectoryNode* directory = popDirectory(data.state);
        for (uint32_t i = 0; i < directory->entryCount; ++i)
            readEntry(data, *directory, directory->entries + i * kEntrySize, sequence);
        // The properties hold their own copies of table, parent and context, and their fields
        // point into the payload, so none of them refers to the node.
        delete directory;
    }
}

void runSecondPass(ExifData& data) {
    // The next link is read after the rules have run, so children that a rule inserts behind the
    // current property are visited too.
    for (ExifProperty* property = data.properties; property; property = property->next) {
        property->secondPassReached = true;
        data.state.current = property;
        applyRules(*property, data);
        adjustLevels(*property, data);
    }
    data.state.current = nullptr;
}

}  // namespace

// Leaves a fresh state behind, so exif_free can call it again after exif_parse has.
void releaseParseState(ParseState& state) {
    while (state.pending) delete popDirectory(state);
    releaseTable(state.visited);
    releaseTable(state.firstOfTag);
    state = ParseState();
}

// Every refusal comes before the first change to the budget or the visited table, so a null result
// uses up neither. A returned node belongs to the caller until it is queued.
DirectoryNode* readDirectory(ExifData& data, uint32_t offset, const TagDef* table, const TiffContext& tiff) {
    const uint8_t* countField = dataAt(tiff, offset, 2);
    if (!countField) return nullptr;
    uint16_t entryCount = read16(countField, tiff.bigEndian);
    uint64_t entriesSize = entryCount * kEntrySize;
    const uint8_t* entries = dataAt(tiff, uint64_t(offset) + 2, entriesSize);
    if (!entries) return nullptr;
    ParseState& state = data.state;
    // The key is the address in the payload, not the offset, so the same bytes reached with
    // another start or shift count as one directory. This also ends chains that link back to
    // themselves.
    if (findSlot(state.visited, countField, 0, data.searchSteps)) return nullptr;
    // Data that ends before the next link is accepted as the end of the chain. Ten entries take 2
    // + 120 + 4 = 126 bytes, or 122 without the link.
    const uint8_t* nextField = dataAt(tiff, uint64_t(offset) + 2 + entriesSize, kNextOffsetSize);
    uint64_t size = 2 + entriesSize + (nextField ? kNextOffsetSize : 0);
    if (size > state.directoryBytesLeft) return nullptr;
    state.directoryBytesLeft -= size;
    addSlot(state.visited, countField, 0, data.searchSteps);

    auto* node = allocate<DirectoryNode>();
    node->entryCount = entryCount;
    node->entries = entries;
    node->table = table;
    node->tiff = tiff;
    node->nextOffset = nextField ? read32(nextField, tiff.bigEndian) : 0;
    return node;
}

// Undoes readDirectory for a list, so that the same bytes can be read again in another context.
// The nodes must not be queued yet, as they are deleted here.
void forgetDirectories(ExifData& data, DirectoryNode* first) {
    while (DirectoryNode* node = first) {
        first = node->next;
        // The count field, whose address is the key, lies 2 bytes before the entries.
        if (LookupSlot* slot = findSlot(data.state.visited, node->entries - 2, 0, data.searchSteps)) forgetSlot(*slot);
        // What readDirectory took from the budget: count, entries and the next link if it fitted.
        uint64_t entriesSize = node->entryCount * kEntrySize;
        bool hasNextField = uint64_t(node->tiff.end - node->entries) >= entriesSize + kNextOffsetSize;
        data.state.directoryBytesLeft += 2 + entriesSize + (hasNextField ? kNextOffsetSize : 0);
        delete node;
    }
}

// Stops at a zero link or at the first directory that readDirectory refuses, and keeps what came
// before. A chain A, B, A gives A and B.
DirectoryNode* readChain(ExifData& data, uint32_t offset, const TagDef* table, const TiffContext& tiff) {
    DirectoryNode* first = readDirectory(data, offset, table, tiff);
    for (DirectoryNode* last = first; last && last->nextOffset; last = last->next)
        last->next = readDirectory(data, last->nextOffset, table, tiff);
    return first;
}

void queueDirectories(ExifData& data, DirectoryNode* first, ExifProperty* parent) {
    if (!first) return;
    first->parent = parent;
    ParseState& state = data.state;
    if (state.pendingTail)
        state.pendingTail->next = first;
    else
        state.pending = first;
    // The new list may hold several nodes; unless the tail is its last one, the next append would
    // cut off the rest.
    DirectoryNode* last = first;
    while (last->next) last = last->next;
    state.pendingTail = last;
}

// Gives null once the budget is spent. The child keeps type 0, count 0 and a null field, since it
// has no data of its own.
ExifProperty* insertChild(ExifData& data, ExifProperty& parent, uint16_t tag, uint32_t value, const TagDef* table) {
    if (data.state.childrenLeft == 0) return nullptr;
    --data.state.childrenLeft;
    ExifProperty* child = newProperty(data);
    child->tag = tag;
    child->value = value;
    child->name = parent.name;
    child->description = parent.description;
    child->level = parent.level;
    child->directory = parent.directory;
    child->table = table;
    child->parent = &parent;
    child->tiff = parent.tiff;
    if (table) {
        const TagDef& row = findTagDef(table, tag);
        child->name = row.name;
        child->description = row.description;
        child->level = row.level;
        if (row.values) setText(*child, valueNameText(row.values, int32_t(value)));
    }
    // Children go directly behind the parent, so adding A and then B to one parent leaves the
    // order B, A.
    child->next = parent.next;
    parent.next = child;
    // Without this the next append would overwrite the parent's link and lose the child.
    if (data.state.tail == &parent) data.state.tail = child;
    updateFirstOfTagOnInsert(data, *child, parent);
    return child;
}

ExifData* exif_parse(const uint8_t* payload, uint32_t length) {
    // No warning here, because APP1 segments also carry other data such as XMP. A bad TIFF header
    // behind a good signature does warn.
    if (!payload || length < kBlockSignatureSize || std::memcmp(payload, "Exif\0\0", kBlockSignatureSize) != 0)
        return nullptr;
    TiffContext tiff{payload + kBlockSignatureSize, payload + length, false};
    uint32_t tiffLength = length - kBlockSignatureSize;
    if (tiffLength < kTiffSignatureSize || !isTiffHeader(tiff.start, tiff.bigEndian)) {
        warn("invalid TIFF header");
        return nullptr;
    }
    auto* data = new (std::nothrow) ExifData();
    if (!data) {
        warn("can't allocate file info", std::strerror(errno ? errno : ENOMEM));
        return nullptr;
    }
    data->bigEndian = tiff.bigEndian;
    data->tiffStart = tiff.start;
    data->end = tiff.end;
    // Set before the first readChain, since a budget of 0 refuses every directory. A TIFF of 1000
    // bytes allows 1000 bytes of directories and 1000 children.
    data->state.directoryBytesLeft = tiffLength;
    data->state.childrenLeft = tiffLength;

    // Bytes 4 to 7 hold the offset of IFD0. A TIFF shorter than 8 bytes has none and ends in the
    // warning below.
    const uint8_t* firstOffset = dataAt(tiff, 4, 4);
    DirectoryNode* first = firstOffset ? readChain(*data, read32(firstOffset, tiff.bigEndian), kStandardTags, tiff) : nullptr;
    queueDirectories(*data, first, nullptr);
    if (!first) {
        warn("invalid Exif format (couldn't read IFD0)");
        exif_free(data);
        return nullptr;
    }
    readAllDirectories(*data);
    runSecondPass(*data);
    releaseParseState(data->state);
    return data;
}

void releaseProperties(ExifData& data) {
    for (ExifProperty* property = data.properties; property; property = property->next) setText(*property, nullptr);
    data.properties = nullptr;
    while (PropertyBlock* block = data.propertyBlocks) {
        data.propertyBlocks = block->next;
        delete block;
    }
}

// The cameraModel pointer borrows a property's text, so it dies with the list.
void exif_free(ExifData* data) {
    if (!data) return;
    releaseProperties(*data);
    releaseParseState(data->state);
    delete data;
}

}  // namespace exif
