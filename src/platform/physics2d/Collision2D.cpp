/*
 * Instantiates the 2D collision report once, here where both component types are complete.
 */
#include "platform/physics2d/Collision2D.h"

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

template class CollisionReport<Collider2D, Rigidbody2D, Vector2, ContactPoint2D, 2>;

}  // namespace engine
