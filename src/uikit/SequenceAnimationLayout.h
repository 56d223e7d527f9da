// Layout-file readers for the sequence animation components.
#pragma once

namespace tavlo {

// Registers a reader under each component's class name ("GUIAlphaSeqenceAnimation", ...). An entry's
// fields are the component's field names; its key frames are objects in "allSequence" with the
// record's field names; a curve is {"tangents": "Smooth" | "Linear", "keys": [{"time", "value"}, ...]}.
void RegisterSequenceAnimationLayoutComponents();

}  // namespace tavlo
