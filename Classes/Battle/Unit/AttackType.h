#pragma once

// How an attack is resisted: physical by armour (and it can be dodged), magic by magic
// resist. Unscoped with an int base: rows and attack records keep it in plain ints. Any
// other value deals no damage.
enum AttackType : int {
    ATTACK_PHYSICAL = 1,
    ATTACK_MAGIC = 2,
};
