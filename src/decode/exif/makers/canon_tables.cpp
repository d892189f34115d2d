// The tag tables of Canon maker notes: the note's directory, its packed records and the
// custom functions of the cameras whose settings are known, with their value names.
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

// --- record 1: camera settings -----------------------------------------------------------

const ValueName kMacroValues[] = {{1, "Macro"}, {2, "Normal"}, {-1, "Unknown"}};

// Numbers start at 1, so a stored 0 has no row of its own. The order is not one of rising quality:
// RAW is 4 and Superfine, a JPEG setting, is 5, so compare exact numbers and not ranges.
const ValueName kQualityValues[] = {
    {1, "Economy"}, {2, "Normal"}, {3, "Fine"}, {4, "RAW"}, {5, "Superfine"}, {-1, "Unknown"}};

// The numbers jump from 6 to 16. Each row carries its own number, so the gap needs no filler rows,
// and a row's place in the array must not be taken for its value. 5 and 6 are red-eye reduction
// joined with Auto and On, while 3 is red-eye reduction alone.
const ValueName kFlashModeValues[] = {
    {0, "Off"},
    {1, "Auto"},
    {2, "On"},
    {3, "Red-Eye Reduction"},
    {4, "Slow Synchro"},
    {5, "Red-Eye Reduction (Auto)"},
    {6, "Red-Eye Reduction (On)"},
    {16, "External Flash"},
    {-1, "Unknown"}};

const ValueName kDriveModeValues[] = {{0, "Single"}, {1, "Continuous"}, {-1, "Unknown"}};

// 3 and 6 both read "Manual", so the text cannot be turned back into the stored number. Keep both
// rows.
const ValueName kFocusModeValues[] = {
    {0, "One-Shot"}, {1, "AI Servo"},   {2, "AI Focus"}, {3, "Manual"},
    {4, "Single"},   {5, "Continuous"}, {6, "Manual"},   {-1, "Unknown"}};

// The number rises as the image gets smaller: 0 is the largest size.
const ValueName kImageSizeValues[] = {{0, "Large"}, {1, "Medium"}, {2, "Small"}, {-1, "Unknown"}};

// Used for position 0x000B of record 1. It overlaps in wording with other settings but not in
// numbers: "Manual" is 1 here and 4 in kExposureModeValues, and close-up shooting is 10 here but 1
// in kMacroValues.
const ValueName kShootingModeValues[] = {
    {0, "Full Auto"},   {1, "Manual"},          {2, "Landscape"}, {3, "Fast Shutter"},
    {4, "Slow Shutter"}, {5, "Night"},          {6, "Black and White"}, {7, "Sepia"},
    {8, "Portrait"},    {9, "Sports"},          {10, "Macro/Close-Up"}, {11, "Pan Focus"},
    {-1, "Unknown"}};

// Contrast, saturation and sharpness: one step either side, the lower stored as -1.
const ValueName kStepValues[] = {{0xFFFF, "Low"}, {0, "Normal"}, {1, "High"}, {-1, "Unknown"}};

// The stored number is a code and not the speed. From 16 on, each step doubles the speed: 16 is
// 50, 17 is 100, 18 is 200 and 19 is 400. 15 stands for automatic choice, so a stored 100 would
// match no row.
const ValueName kIsoValues[] = {{15, "Auto"}, {16, "50"}, {17, "100"}, {18, "200"}, {19, "400"}, {-1, "Unknown"}};

// Counts from 1, so a stored 0 has no row here, unlike most of the mode lists around it.
const ValueName kMeteringModeValues[] = {
    {1, "Spot"}, {2, "Average"}, {3, "Evaluative"}, {4, "Partial"}, {5, "Center Weighted Average"}, {-1, "Unknown"}};

// 2, "Not Known", is a value the camera stores. It is worded apart from the closing -1 row, so the
// two cases stay distinct in the output.
const ValueName kFocusTypeValues[] = {
    {0, "Manual"},      {1, "Auto"},     {2, "Not Known"},  {3, "Macro"},        {4, "Very Close"},
    {5, "Close"},       {6, "Middle Range"}, {7, "Far Range"}, {8, "Pan Focus"}, {9, "Super Macro"},
    {10, "Infinity"},   {-1, "Unknown"}};

// Goes with position 0x0014 of record 1, while kShootingModeValues goes with 0x000B. The two lists
// number their modes independently and cannot be exchanged.
const ValueName kExposureModeValues[] = {
    {0, "Easy Shooting"}, {1, "Program"}, {2, "Tv-Priority"}, {3, "Av-Priority"},
    {4, "Manual"},        {5, "A-DEP"},   {6, "DEP"},         {-1, "Unknown"}};

// --- record 4: shot information ----------------------------------------------------------

const ValueName kWhiteBalanceValues[] = {
    {0, "Auto"},       {1, "Daylight"}, {2, "Cloudy"},          {3, "Tungsten"},
    {4, "Fluorescent"}, {5, "Flash"},   {6, "Custom"},          {7, "Black and White"},
    {8, "Shade"},      {9, "Manual Temperature"}, {14, "Daylight Fluorescent"}, {-1, "Unknown"}};

// Stored in 32nds of a stop as a signed 16-bit number; thirds are rounded to 12 and 20.
const ValueName kFlashBiasValues[] = {
    {0xFFC0, "-2 EV"},    {0xFFCC, "-1.67 EV"}, {0xFFD0, "-1.50 EV"}, {0xFFD4, "-1.33 EV"},
    {0xFFE0, "-1 EV"},    {0xFFEC, "-0.67 EV"}, {0xFFF0, "-0.50 EV"}, {0xFFF4, "-0.33 EV"},
    {0x0000, "0 EV"},     {0x000C, "0.33 EV"},  {0x0010, "0.50 EV"},  {0x0014, "0.67 EV"},
    {0x0020, "1 EV"},     {0x002C, "1.33 EV"},  {0x0030, "1.50 EV"},  {0x0034, "1.67 EV"},
    {0x0040, "2 EV"},     {-1, "Unknown"}};

// --- custom functions, in the words of the cameras' manuals -------------------------------

const ValueName kEnableDisable[] = {{0, "Enable"}, {1, "Disable"}, {-1, "Unknown"}};
// The mirror image of kEnableDisable. Picking the wrong one of the two shows the opposite setting:
// in the D30 table a stored 1 means "Enable" for mirror lockup, which uses this list, but
// "Disable" for fill flash auto reduction, which uses the other.
const ValueName kDisableEnable[] = {{0, "Disable"}, {1, "Enable"}, {-1, "Unknown"}};
// Zero means "On" here, so the number cannot be treated as a plain boolean.
const ValueName kOnOff[] = {{0, "On"}, {1, "Off"}, {-1, "Unknown"}};
// Zero means "Yes". All three camera tables use it for releasing the shutter without a card, where
// a stored 0 therefore says that release is possible.
const ValueName kYesNo[] = {{0, "Yes"}, {1, "No"}, {-1, "Unknown"}};
// The reverse of kYesNo, needed for the 1D's ISO speed expansion, where 0 means that the expansion
// is off.
const ValueName kNoYes[] = {{0, "No"}, {1, "Yes"}, {-1, "Unknown"}};
const ValueName kCurtainSync[] = {{0, "1st-curtain sync"}, {1, "2nd-curtain sync"}, {-1, "Unknown"}};
// Two settings are packed into one number. The upper bit picks the order of the exposures and the
// lower bit the auto cancellation: 2 is binary 10, so the order is "-,0,+" and cancellation is
// "Enabled"; 3 is binary 11, the same order with cancellation "Disabled".
const ValueName kBracketSequence[] = {
    {0, "0,-,+ / Enabled"}, {1, "0,-,+ / Disabled"}, {2, "-,0,+ / Enabled"}, {3, "-,0,+ / Disabled"}, {-1, "Unknown"}};
// Serves the D30 and 10D tables. The 1D has three choices with separate set and compensation
// steps, hence its own k1DExposureSteps.
const ValueName kHalfThirdStop[] = {{0, "1/2 stop"}, {1, "1/3 stop"}, {-1, "Unknown"}};

// The D30, 1D and 10D lists for this function agree on 1 but word some other rows differently: 2
// is "AF/AF lock" here, "AF/AF lock stop" on the 1D and "AF/AF lock, No AE lock" on the 10D.
// Merging them would change the text shown.
const ValueName kD30ShutterButtons[] = {
    {0, "AF/AE lock"}, {1, "AE lock/AF"}, {2, "AF/AF lock"}, {3, "AE+release/AE+AF"}, {-1, "Unknown"}};
const ValueName kD30AssistLight[] = {{0, "On (Auto)"}, {1, "Off"}, {-1, "Unknown"}};
const ValueName kD30AvShutter[] = {{0, "Automatic"}, {1, "1/200 (fixed)"}, {-1, "Unknown"}};
// Not interchangeable with kLensButtonFunctions, which the 1D and 10D share: 2 also starts a timer
// here, and there are no rows for 3 to 5.
const ValueName kD30LensButton[] = {{0, "AF stop"}, {1, "Operate AF"}, {2, "Lock AE and start timer"}, {-1, "Unknown"}};
// "Top" is 0 here but 2 in k10DMenuPosition, so the D30 and 10D lists must stay separate.
const ValueName kD30MenuReturn[] = {{0, "Top"}, {1, "Previous (volatile)"}, {2, "Previous"}, {-1, "Unknown"}};
// The first two rows match k10DSetButton, but then they part: 2 is the ISO speed here and the
// parameters on the 10D.
const ValueName kD30SetButton[] = {
    {0, "Not assigned"}, {1, "Change quality"}, {2, "Change ISO speed"}, {3, "Select parameters"}, {-1, "Unknown"}};

const ValueName k1DFocusingScreen[] = {{0, "Ec-N, R"}, {1, "Ec-A, B, C, CII, CIII, D, H, I, L"}, {-1, "Unknown"}};
const ValueName k1DShutterButtons[] = {
    {0, "AF/AE lock stop"}, {1, "AE lock/AF"}, {2, "AF/AF lock stop"}, {3, "AE+release/AE+AF"}, {-1, "Unknown"}};
// The Tv dial follows the lowest bit: even numbers put it on Main, odd ones on Control. 2 and 3
// add how Av is set when no lens is attached.
const ValueName k1DManualDials[] = {
    {0, "Tv=Main/Av=Control"},
    {1, "Tv=Control/Av=Main"},
    {2, "Tv=Main/Av=Main w/o lens"},
    {3, "Tv=Control/Av=Main w/o lens"},
    {-1, "Unknown"}};
// Each text holds two step sizes, first for setting the exposure and then for compensation. They
// are not in order of size: 0 is a third, 1 a full stop and 2 a half for the set step.
const ValueName k1DExposureSteps[] = {
    {0, "1/3-stop set, 1/3-stop comp."}, {1, "1-stop set, 1/3-stop comp."}, {2, "1/2-stop set, 1/2-stop comp."},
    {-1, "Unknown"}};
const ValueName k1DElectronicFocus[] = {
    {0, "Turns on after one-shot AF"}, {1, "Turns off after one-shot AF"}, {2, "Turns off in MF mode"},
    {-1, "Unknown"}};
// The two halves of each text follow the label "Top/back LCD panels": 1 shows ISO on the top panel
// and the remaining shots on the back one.
const ValueName k1DPanels[] = {
    {0, "Remain. shots/File no."}, {1, "ISO/Remain. shots"}, {2, "ISO/File no."}, {3, "Shots in folder/Remain. shots"},
    {-1, "Unknown"}};
// Only 1 means off; 2 and 3 are further kinds of on. A test for nonzero would misread them.
const ValueName k1DPointIllumination[] = {
    {0, "On"}, {1, "Off"}, {2, "On without dimming"}, {3, "Brighter"}, {-1, "Unknown"}};
const ValueName k1DPointSelection[] = {
    {0, "H=AF+Main/V=AF+Command"},
    {1, "H=Comp+Main/V=Comp+Command"},
    {2, "H=Command only/V=Assist+Main"},
    {3, "H=FEL+Main/V=FEL+Command"},
    {-1, "Unknown"}};
// The halves follow the label "# AF points/spot metering": 1 means 11 selectable points with
// metering at the active point, 2 the same 11 with metering at the center.
const ValueName k1DPointsAndMetering[] = {
    {0, "45/Center AF point"}, {1, "11/Active AF point"}, {2, "11/Center AF point"}, {3, "9/Active AF point"},
    {-1, "Unknown"}};
const ValueName k1DActivationArea[] = {
    {0, "Single AF point"}, {1, "Expanded (TTL. of 7 AF points)"}, {2, "Automatic expanded (max. 13)"},
    {-1, "Unknown"}};
const ValueName k1DRegisteredPoint[] = {
    {0, "Assist + AF"}, {1, "Assist"}, {2, "Only while pressing assist"}, {-1, "Unknown"}};
// Shared by the 1D table, where it is function 0x13, and the 10D table, where it is function 0x11.
// A change to a text here shows up for both.
const ValueName kLensButtonFunctions[] = {
    {0, "AF stop"},
    {1, "AF start"},
    {2, "AE lock while metering"},
    {3, "AF point: M->Auto/Auto->Ctr"},
    {4, "ONE SHOT <-> AI SERVO"},
    {5, "IS start"},
    {-1, "Unknown"}};
// 0 is the standard setting and stands outside the scale; only 1 to 4 run from slow to fast.
const ValueName k1DServoTracking[] = {
    {0, "Standard"}, {1, "Slow"}, {2, "Moderately slow"}, {3, "Moderately fast"}, {4, "Fast"}, {-1, "Unknown"}};

const ValueName k10DSetButton[] = {
    {0, "Not assigned"}, {1, "Change quality"}, {2, "Change parameters"}, {3, "Menu display"}, {4, "Image replay"},
    {-1, "Unknown"}};
const ValueName k10DFlashSync[] = {{0, "Auto"}, {1, "1/200 (fixed)"}, {-1, "Unknown"}};
const ValueName k10DShutterButtons[] = {
    {0, "AF/AE lock"}, {1, "AE lock/AF"}, {2, "AF/AF lock, No AE lock"}, {3, "AE/AF, No AE lock"}, {-1, "Unknown"}};
// Each text joins the assist beam and the flash firing. The numbers are not a bit pair: 1 and 2
// restrict the beam while the flash still fires, and only 3 stops the flash.
const ValueName k10DAssistBeam[] = {
    {0, "Emits/Fires"}, {1, "Does not emit/Fires"}, {2, "Only ext. flash emits/Fires"}, {3, "Emits/Does not fire"},
    {-1, "Unknown"}};
// "Automatic" sits at 4 between the two extreme side points, so the numbers are not a run of
// positions across the frame.
const ValueName k10DPointRegistration[] = {
    {0, "Center"}, {1, "Bottom"}, {2, "Right"}, {3, "Extreme Right"}, {4, "Automatic"}, {5, "Extreme Left"},
    {6, "Left"}, {7, "Top"}, {-1, "Unknown"}};
// The number combines size and quality: half of it, rounded down, gives Small, Medium or Large,
// and the remainder gives Normal or Fine. 3 has half 1 and remainder 1, so it reads
// "RAW+Medium/Fine".
const ValueName k10DRawJpeg[] = {
    {0, "RAW+Small/Normal"}, {1, "RAW+Small/Fine"}, {2, "RAW+Medium/Normal"}, {3, "RAW+Medium/Fine"},
    {4, "RAW+Large/Normal"}, {5, "RAW+Large/Fine"}, {-1, "Unknown"}};
const ValueName k10DMenuPosition[] = {
    {0, "Previous (top if power off)"}, {1, "Previous"}, {2, "Top"}, {-1, "Unknown"}};
const ValueName k10DAssistButton[] = {
    {0, "Normal"}, {1, "Select Home Position"}, {2, "Select HP (while pressing)"}, {3, "Av+/- (AF point by QCD)"},
    {4, "FE lock"}, {-1, "Unknown"}};

}  // namespace

// Rows for the entries of the note's own directory. 0x0001, 0x0004, 0x0093 and 0x00A0 are packed
// records whose contents have tables of their own below. 0x000F and 0x0090 share one name and
// label, so only the tag number tells which of them a file used. The 0xFFFF row closes the table,
// as in the tables below; add new rows before it.
const TagDef kCanonTags[] = {
    {0x0001, 0, 0, 1, "Canon1Tag", "Canon Tag1 Offset", nullptr},
    {0x0004, 0, 0, 1, "Canon4Tag", "Canon Tag4 Offset", nullptr},
    {0x0006, 0, 0, 8, "ImageType", "Image Type", nullptr},
    {0x0007, 0, 0, 2, "FirmwareVer", "Firmware Version", nullptr},
    {0x0008, 0, 0, 4, "ImgNum", "Image Number", nullptr},
    {0x0009, 0, 0, 2, "OwnerName", "Owner Name", nullptr},
    {0x000C, 0, 0, 2, "Serial", "Serial Number", nullptr},
    {0x000F, 0, 0, 1, "CustomFunc", "Custom Function", nullptr},
    {0x0090, 0, 0, 1, "CustomFunc", "Custom Function", nullptr},
    {0x0093, 0, 0, 1, "Canon93Tag", "Canon Tag93 Offset", nullptr},
    {0x00A0, 0, 0, 1, "CanonA0Tag", "Canon TagA0 Offset", nullptr},
    {0xFFFF, 0, 0, 1, "CanonUnknown", "Canon Unknown", nullptr},
};

// The first column is a position inside the record and not a directory tag; position 0 holds the
// record's length. Positions restart in every record, so a number means something only together
// with its table: 0x0007 is the focus mode here and the white balance in record 4. Skipped
// positions, such as 0x0006, have no row but the closing one. The focal lengths are in the units
// given by 0x0019, not directly in millimetres.
const TagDef kCanonRecord1Tags[] = {
    {0x0000, 0, 0, 8, "Canon1Len", "Canon Tag1 Length", nullptr},
    {0x0001, 0, 0, 4, "CanonMacroMode", "Macro Mode", kMacroValues},
    {0x0002, 0, 0, 8, "CanonTimerLen", "Self-Timer Length", nullptr},
    {0x0003, 0, 0, 4, "CanonQuality", "Compression Setting", kQualityValues},
    {0x0004, 0, 0, 4, "CanonFlashMode", "Flash Mode", kFlashModeValues},
    {0x0005, 0, 0, 4, "CanonDriveMode", "Drive Mode", kDriveModeValues},
    {0x0007, 0, 0, 4, "CanonFocusMode", "Focus Mode", kFocusModeValues},
    {0x000A, 0, 0, 4, "CanonImageSize", "Image Size", kImageSizeValues},
    {0x000B, 0, 0, 4, "CanonShootMode", "Shooting Mode", kShootingModeValues},
    {0x000C, 0, 0, 8, "CanonDigiZoom", "Digital Zoom", nullptr},
    {0x000D, 0, 0, 4, "CanonContrast", "Contrast", kStepValues},
    {0x000E, 0, 0, 4, "CanonSaturate", "Saturation", kStepValues},
    {0x000F, 0, 0, 4, "CanonSharpness", "Sharpness", kStepValues},
    {0x0010, 0, 0, 4, "CanonISO", "ISO Speed Rating", kIsoValues},
    {0x0011, 0, 0, 4, "CanonMeterMode", "Metering Mode", kMeteringModeValues},
    {0x0012, 0, 0, 4, "CanonFocusType", "Focus Type", kFocusTypeValues},
    {0x0013, 0, 0, 1, "CanonAFPoint", "Autofocus Point", nullptr},
    {0x0014, 0, 0, 4, "CanonExpMode", "Exposure Mode", kExposureModeValues},
    {0x0017, 0, 0, 1, "CanonMaxFocal", "Max Focal Length", nullptr},
    {0x0018, 0, 0, 1, "CanonMinFocal", "Min Focal Length", nullptr},
    {0x0019, 0, 0, 1, "CanonFocalUnits", "Focal Units/mm", nullptr},
    {0x001C, 0, 0, 1, "CanonFlashAct", "Flash Activity", nullptr},
    {0x001D, 0, 0, 1, "CanonFlashDet", "Flash Details", nullptr},
    {0x0024, 0, 0, 8, "CanonDZoomRes", "Zoomed Resolution", nullptr},
    {0x0025, 0, 0, 8, "CanonBZoomRes", "Base Zoom Resolution", nullptr},
    {0xFFFF, 0, 0, 1, "Canon01Unknown", "Canon Tag1 Unknown", nullptr},
};

// The flash bias row depends on kFlashBiasValues listing the negative steps in their unsigned
// 16-bit form: 0xFFEC is 65516, or -20 when signed, and -20/32 is -0.625, shown as "-0.67 EV". The
// focus point has the same label as in record 1, so its short name ends in 2 to keep the two
// apart.
const TagDef kCanonRecord4Tags[] = {
    {0x0000, 0, 0, 8, "Canon4Len", "Canon Tag4 Length", nullptr},
    {0x0007, 0, 0, 4, "CanonWhiteB", "White Balance", kWhiteBalanceValues},
    {0x0009, 0, 0, 4, "CanonSequence", "Sequence Number", nullptr},
    {0x000E, 0, 0, 1, "CanonAFPoint2", "Autofocus Point", nullptr},
    {0x000F, 0, 0, 8, "CanonFlashBias", "Flash Bias", kFlashBiasValues},
    {0x0013, 0, 0, 4, "CanonSubjDst", "Subject Distance", nullptr},
    {0xFFFF, 0, 0, 1, "Canon04Unknown", "Canon Tag4 Unknown", nullptr},
};

// Position 0x0009 is the color temperature here but the sequence number in record 4, one more
// reason to pass the table along with the number.
const TagDef kCanonRecordA0Tags[] = {
    {0x0000, 0, 0, 8, "CanonA0Len", "Canon TagA0 Length", nullptr},
    {0x0009, 0, 0, 4, "CanonColorTemp", "Color Temperature", nullptr},
    {0x000A, 0, 0, 4, "CanonColorMatrix", "Color Matrix", nullptr},
    {0xFFFF, 0, 0, 1, "CanonA0Unknown", "Canon TagA0 Unknown", nullptr},
};

// The multiplier and the counter are two separate positions; the total of actuations has its own
// row in kCanonDerivedTags.
const TagDef kCanonRecord93Tags[] = {
    {0x0000, 0, 0, 8, "Canon93Len", "Canon Tag93 Length", nullptr},
    {0x0001, 0, 0, 8, "CanonActuateMult", "Actuation Multiplier", nullptr},
    {0x0002, 0, 0, 8, "CanonActuateCount", "Actuation Counter", nullptr},
    {0xFFFF, 0, 0, 1, "Canon93Unknown", "Canon Tag93 Unknown", nullptr},
};

// Rows for results that no single position in the record tables holds: lens size and camera
// actuations. Their numbers 1 and 2 are also used in other tables with other meanings.
const TagDef kCanonDerivedTags[] = {
    {0x0001, 0, 0, 16, "CanonLensSz", "Lens Size", nullptr},
    {0x0002, 0, 0, 4, "CanonActuations", "Camera Actuations", nullptr},
    {0xFFFF, 0, 0, 1, "CanonUnknown", "Canon Unknown", nullptr},
};

// Functions are numbered from 1 to 15. Every function row has the short name "D30Custom", so the
// label is what tells them apart. The closing row's label names the D60 as well.
const TagDef kCanonD30CustomTags[] = {
    {0x0001, 0, 0, 8, "D30Custom", "Long exposure noise reduction", kOffOnValues},
    {0x0002, 0, 0, 8, "D30Custom", "Shutter/AE lock buttons", kD30ShutterButtons},
    {0x0003, 0, 0, 8, "D30Custom", "Mirror lockup", kDisableEnable},
    {0x0004, 0, 0, 8, "D30Custom", "Tv/Av and exposure level", kHalfThirdStop},
    {0x0005, 0, 0, 8, "D30Custom", "AF-assist light", kD30AssistLight},
    {0x0006, 0, 0, 8, "D30Custom", "Av mode shutter speed", kD30AvShutter},
    {0x0007, 0, 0, 8, "D30Custom", "AEB sequence/auto cancellation", kBracketSequence},
    {0x0008, 0, 0, 8, "D30Custom", "Shutter curtain sync", kCurtainSync},
    {0x0009, 0, 0, 8, "D30Custom", "Lens AF stop button", kD30LensButton},
    {0x000A, 0, 0, 8, "D30Custom", "Fill flash auto reduction", kEnableDisable},
    {0x000B, 0, 0, 8, "D30Custom", "Menu button return position", kD30MenuReturn},
    {0x000C, 0, 0, 8, "D30Custom", "Shooting Set button function", kD30SetButton},
    {0x000D, 0, 0, 8, "D30Custom", "Sensor cleaning", kDisableEnable},
    {0x000E, 0, 0, 8, "D30Custom", "Superimposed display", kOnOff},
    {0x000F, 0, 0, 8, "D30Custom", "Shutter release w/o CF card", kYesNo},
    {0xFFFF, 0, 0, 1, "D30CustomUnknown", "Canon D30/D60 Custom Unknown", nullptr},
};

// Functions count from 0 here, up to 0x14, while the D30 and 10D tables start at 1. 0x0000 is thus
// a real setting, the focusing screen, and not a length as in the record tables.
const TagDef kCanon1DCustomTags[] = {
    {0x0000, 0, 0, 8, "1DCustom", "Focusing screen", k1DFocusingScreen},
    {0x0001, 0, 0, 8, "1DCustom", "Finder display during exposure", kOffOnValues},
    {0x0002, 0, 0, 8, "1DCustom", "Shutter release w/o CF card", kYesNo},
    {0x0003, 0, 0, 8, "1DCustom", "ISO speed expansion", kNoYes},
    {0x0004, 0, 0, 8, "1DCustom", "Shutter button/AEL button", k1DShutterButtons},
    {0x0005, 0, 0, 8, "1DCustom", "Manual Tv/Av for M", k1DManualDials},
    {0x0006, 0, 0, 8, "1DCustom", "Exposure level increments", k1DExposureSteps},
    {0x0007, 0, 0, 8, "1DCustom", "USM lens electronic MF", k1DElectronicFocus},
    {0x0008, 0, 0, 8, "1DCustom", "Top/back LCD panels", k1DPanels},
    {0x0009, 0, 0, 8, "1DCustom", "AEB sequence/auto cancellation", kBracketSequence},
    {0x000A, 0, 0, 8, "1DCustom", "AF point illumination", k1DPointIllumination},
    {0x000B, 0, 0, 8, "1DCustom", "AF point selection", k1DPointSelection},
    {0x000C, 0, 0, 8, "1DCustom", "Mirror lockup", kDisableEnable},
    {0x000D, 0, 0, 8, "1DCustom", "# AF points/spot metering", k1DPointsAndMetering},
    {0x000E, 0, 0, 8, "1DCustom", "Fill flash auto reduction", kEnableDisable},
    {0x000F, 0, 0, 8, "1DCustom", "Shutter curtain sync", kCurtainSync},
    {0x0010, 0, 0, 8, "1DCustom", "Safety shift in Av or Tv", kDisableEnable},
    {0x0011, 0, 0, 8, "1DCustom", "AF point activation area", k1DActivationArea},
    {0x0012, 0, 0, 8, "1DCustom", "Switch to registered AF point", k1DRegisteredPoint},
    {0x0013, 0, 0, 8, "1DCustom", "Lens AF stop button", kLensButtonFunctions},
    {0x0014, 0, 0, 8, "1DCustom", "AI servo tracking sensitivity", k1DServoTracking},
    {0xFFFF, 0, 0, 1, "1DCustomUnknown", "Canon 1D/1Ds Custom Unknown", nullptr},
};

// Numbered from 1 to 0x11, in an order of its own. The same setting can have another number on
// another camera: the shutter release without a card is 2 here and on the 1D but 0x0F on the D30,
// so the table must be chosen by camera model before a number is looked up.
const TagDef kCanon10DCustomTags[] = {
    {0x0001, 0, 0, 8, "10DCustom", "SET button function when shooting", k10DSetButton},
    {0x0002, 0, 0, 8, "10DCustom", "Shutter release w/o CF card", kYesNo},
    {0x0003, 0, 0, 8, "10DCustom", "Flash sync speed in Av mode", k10DFlashSync},
    {0x0004, 0, 0, 8, "10DCustom", "Shutter button/AE lock button", k10DShutterButtons},
    {0x0005, 0, 0, 8, "10DCustom", "AF-assist beam/Flash firing", k10DAssistBeam},
    {0x0006, 0, 0, 8, "10DCustom", "Exposure level increments", kHalfThirdStop},
    {0x0007, 0, 0, 8, "10DCustom", "AF point registration", k10DPointRegistration},
    {0x0008, 0, 0, 8, "10DCustom", "RAW+JPEG recording", k10DRawJpeg},
    {0x0009, 0, 0, 8, "10DCustom", "AEB sequence/auto cancellation", kBracketSequence},
    {0x000A, 0, 0, 8, "10DCustom", "Superimposed display", kOnOff},
    {0x000B, 0, 0, 8, "10DCustom", "Menu button display position", k10DMenuPosition},
    {0x000C, 0, 0, 8, "10DCustom", "Mirror lockup", kDisableEnable},
    {0x000D, 0, 0, 8, "10DCustom", "Assist button function", k10DAssistButton},
    {0x000E, 0, 0, 8, "10DCustom", "Fill flash auto reduction", kEnableDisable},
    {0x000F, 0, 0, 8, "10DCustom", "Shutter curtain sync", kCurtainSync},
    {0x0010, 0, 0, 8, "10DCustom", "Safety shift in Av or Tv", kDisableEnable},
    {0x0011, 0, 0, 8, "10DCustom", "Lens AF stop button", kLensButtonFunctions},
    {0xFFFF, 0, 0, 1, "10DCustomUnknown", "Canon 10D Custom Unknown", nullptr},
};

}  // namespace exif
