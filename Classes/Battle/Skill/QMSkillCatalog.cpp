/*
 * Holds one table with the address of each listed skill class's create function, which makes this
 * object file depend on the object files that define them. Nothing is called through the table:
 * the classes register themselves through their static QMSkillFactory objects, and the table only
 * makes the linker bring those objects in. Control enters through keepLinked, whose call from the
 * QMSkillManager constructor ties the registry to this file. A new skill class with its own
 * registration needs both an include and an entry here, and the order of the entries has no
 * effect. The numbers 009, 021, 042 and 057 have no entry; QMSkillHalo.cpp has cases for the ids
 * 90009, 90021, 90042 and 90057 instead.
 */
#include "Classes/Battle/Skill/QMSkillCatalog.h"

#include <iterator>

#include "Classes/Battle/Skill/Hero/QMSkill004ArrowRain.h"
#include "Classes/Battle/Skill/Hero/QMSkill005IceArrow.h"
#include "Classes/Battle/Skill/Hero/QMSkill006PowerAttack.h"
#include "Classes/Battle/Skill/Hero/QMSkill007SnowStorm.h"
#include "Classes/Battle/Skill/Hero/QMSkill008IceBlast.h"
#include "Classes/Battle/Skill/Hero/QMSkill010TruthSeal.h"
#include "Classes/Battle/Skill/Hero/QMSkill011HolyLight.h"
#include "Classes/Battle/Skill/Hero/QMSkill012Judgement.h"
#include "Classes/Battle/Skill/Hero/QMSkill013ThousnadKills.h"
#include "Classes/Battle/Skill/Hero/QMSkill014BlastShuriken.h"
#include "Classes/Battle/Skill/Hero/QMSkill015Flash.h"
#include "Classes/Battle/Skill/Hero/QMSkill016GearRevolution.h"
#include "Classes/Battle/Skill/Hero/QMSkill017ToughestFix.h"
#include "Classes/Battle/Skill/Hero/QMSkill018ExactComputation.h"
#include "Classes/Battle/Skill/Hero/QMSkill019Earthshaker.h"
#include "Classes/Battle/Skill/Hero/QMSkill020Sweeping.h"
#include "Classes/Battle/Skill/Hero/QMSkill022FearFall.h"
#include "Classes/Battle/Skill/Hero/QMSkill023ShockWave.h"
#include "Classes/Battle/Skill/Hero/QMSkill024DemonBody.h"
#include "Classes/Battle/Skill/Hero/QMSkill025FireRain.h"
#include "Classes/Battle/Skill/Hero/QMSkill026FireShock.h"
#include "Classes/Battle/Skill/Hero/QMSkill027Burn.h"
#include "Classes/Battle/Skill/Hero/QMSkill028PoisonBomb.h"
#include "Classes/Battle/Skill/Hero/QMSkill029PoisonPool.h"
#include "Classes/Battle/Skill/Hero/QMSkill030PoisonVine.h"
#include "Classes/Battle/Skill/Hero/QMSkill031Demacia.h"
#include "Classes/Battle/Skill/Hero/QMSkill032JianQiZhan.h"
#include "Classes/Battle/Skill/Hero/QMSkill033Shield.h"
#include "Classes/Battle/Skill/Hero/QMSkill034BlackTornado.h"
#include "Classes/Battle/Skill/Hero/QMSkill035ShadowRaze.h"
#include "Classes/Battle/Skill/Hero/QMSkill036DarkCore.h"
#include "Classes/Battle/Skill/Hero/QMSkill037AbsoluteZero.h"
#include "Classes/Battle/Skill/Hero/QMSkill038IceOrb.h"
#include "Classes/Battle/Skill/Hero/QMSkill039IceVortex.h"
#include "Classes/Battle/Skill/Hero/QMSkill040GodPunishment.h"
#include "Classes/Battle/Skill/Hero/QMSkill041AngleMark.h"
#include "Classes/Battle/Skill/Hero/QMSkill043UBW.h"
#include "Classes/Battle/Skill/Hero/QMSkill044XJianQi.h"
#include "Classes/Battle/Skill/Hero/QMSkill045SwordWay.h"
#include "Classes/Battle/Skill/Hero/QMSkill046RhythmMaster.h"
#include "Classes/Battle/Skill/Hero/QMSkill047SecondWind.h"
#include "Classes/Battle/Skill/Hero/QMSkill048Encourage.h"
#include "Classes/Battle/Skill/Hero/QMSkill049PrincessFury.h"
#include "Classes/Battle/Skill/Hero/QMSkill050ExplodingDoll.h"
#include "Classes/Battle/Skill/Hero/QMSkill051PrinceGuardian.h"
#include "Classes/Battle/Skill/Hero/QMSkill052ExplosiveArrow.h"
#include "Classes/Battle/Skill/Hero/QMSkill053RunningFire.h"
#include "Classes/Battle/Skill/Hero/QMSkill054EagleEye.h"
#include "Classes/Battle/Skill/Hero/QMSkill055MoonGold.h"
#include "Classes/Battle/Skill/Hero/QMSkill056MoonLight.h"
#include "Classes/Battle/Skill/Hero/QMSkill058Nightmare.h"
#include "Classes/Battle/Skill/Hero/QMSkill059PhantomAttack.h"
#include "Classes/Battle/Skill/Hero/QMSkill060GhostBody.h"
#include "Classes/Battle/Skill/Hero/QMSkill061ShowTime.h"
#include "Classes/Battle/Skill/Hero/QMSkill062PowerCard.h"
#include "Classes/Battle/Skill/Hero/QMSkill063DazzlingLight.h"
#include "Classes/Battle/Skill/Hero/QMSkill064SwordDance.h"
#include "Classes/Battle/Skill/Hero/QMSkill065AerialAce.h"
#include "Classes/Battle/Skill/Hero/QMSkill066Assassinate.h"
#include "Classes/Battle/Skill/Hero/QMSkill067BladeStorm.h"
#include "Classes/Battle/Skill/Hero/QMSkill068SelfHeal.h"
#include "Classes/Battle/Skill/Hero/QMSkill069BladeDance.h"
#include "Classes/Battle/Skill/Hero/QMSkill070DreamLand.h"
#include "Classes/Battle/Skill/Hero/QMSkill071IllusionOrb.h"
#include "Classes/Battle/Skill/Hero/QMSkill072HealStive.h"
#include "Classes/Battle/Skill/Hero/QMSkill073StarFall.h"
#include "Classes/Battle/Skill/Hero/QMSkill074ChargeShoot.h"
#include "Classes/Battle/Skill/Hero/QMSkill075TigerJump.h"
#include "Classes/Battle/Skill/Hero/QMSkill076Ultrasonic.h"
#include "Classes/Battle/Skill/Hero/QMSkill077PoisonDart.h"
#include "Classes/Battle/Skill/Hero/QMSkill078Blink.h"
#include "Classes/Battle/Skill/Hero/QMSkill079Tide.h"
#include "Classes/Battle/Skill/Hero/QMSkill080WaterSpout.h"
#include "Classes/Battle/Skill/Hero/QMSkill081WaterShield.h"
#include "Classes/Battle/Skill/Hero/QMSkill082SunlightFire.h"
#include "Classes/Battle/Skill/Hero/QMSkill083Sunlight.h"
#include "Classes/Battle/Skill/Hero/QMSkill084Corona.h"
#include "Classes/Battle/Skill/Hero/QMSkill085PowerOfCharm.h"
#include "Classes/Battle/Skill/Hero/QMSkill086SakuraAttack.h"
#include "Classes/Battle/Skill/Hero/QMSkill087ShadowTie.h"
#include "Classes/Battle/Skill/Hero/QMSkill088ChargeOrb.h"
#include "Classes/Battle/Skill/Hero/QMSkill089UnicornSoul.h"
#include "Classes/Battle/Skill/Hero/QMSkill090SummonLight.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill001Split.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill002Boom.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill003Summon.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill004PoisonBall.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill005FireBall.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill006LightingBall.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill007FearFall.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill008ShockWave.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill009BlackTornado.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill010ShadowRaze.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill011Earthshaker.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill012Sweeping.h"
#include "Classes/Battle/Skill/Enemy/QMEnemySkill013IceAge.h"

// An array the object file exports, so its references to each class's create
// are always there for the linker to resolve, whatever the optimiser does.
const QMSkillCatalog::Anchor QMSkillCatalog::kClasses[] = {
    reinterpret_cast<Anchor>(&QMSkill004ArrowRain::create),
    reinterpret_cast<Anchor>(&QMSkill005IceArrow::create),
    reinterpret_cast<Anchor>(&QMSkill006PowerAttack::create),
    reinterpret_cast<Anchor>(&QMSkill007SnowStorm::create),
    reinterpret_cast<Anchor>(&QMSkill008IceBlast::create),
    reinterpret_cast<Anchor>(&QMSkill010TruthSeal::create),
    reinterpret_cast<Anchor>(&QMSkill011HolyLight::create),
    reinterpret_cast<Anchor>(&QMSkill012Judgement::create),
    reinterpret_cast<Anchor>(&QMSkill013ThousnadKills::create),
    reinterpret_cast<Anchor>(&QMSkill014BlastShuriken::create),
    reinterpret_cast<Anchor>(&QMSkill015Flash::create),
    reinterpret_cast<Anchor>(&QMSkill016GearRevolution::create),
    reinterpret_cast<Anchor>(&QMSkill017ToughestFix::create),
    reinterpret_cast<Anchor>(&QMSkill018ExactComputation::create),
    reinterpret_cast<Anchor>(&QMSkill019Earthshaker::create),
    reinterpret_cast<Anchor>(&QMSkill020Sweeping::create),
    reinterpret_cast<Anchor>(&QMSkill022FearFall::create),
    reinterpret_cast<Anchor>(&QMSkill023ShockWave::create),
    reinterpret_cast<Anchor>(&QMSkill024DemonBody::create),
    reinterpret_cast<Anchor>(&QMSkill025FireRain::create),
    reinterpret_cast<Anchor>(&QMSkill026FireShock::create),
    reinterpret_cast<Anchor>(&QMSkill027Burn::create),
    reinterpret_cast<Anchor>(&QMSkill028PoisonBomb::create),
    reinterpret_cast<Anchor>(&QMSkill029PoisonPool::create),
    reinterpret_cast<Anchor>(&QMSkill030PoisonVine::create),
    reinterpret_cast<Anchor>(&QMSkill031Demacia::create),
    reinterpret_cast<Anchor>(&QMSkill032JianQiZhan::create),
    reinterpret_cast<Anchor>(&QMSkill033Shield::create),
    reinterpret_cast<Anchor>(&QMSkill034BlackTornado::create),
    reinterpret_cast<Anchor>(&QMSkill035ShadowRaze::create),
    reinterpret_cast<Anchor>(&QMSkill036DarkCore::create),
    reinterpret_cast<Anchor>(&QMSkill037AbsoluteZero::create),
    reinterpret_cast<Anchor>(&QMSkill038IceOrb::create),
    reinterpret_cast<Anchor>(&QMSkill039IceVortex::create),
    reinterpret_cast<Anchor>(&QMSkill040GodPunishment::create),
    reinterpret_cast<Anchor>(&QMSkill041AngleMark::create),
    reinterpret_cast<Anchor>(&QMSkill043UBW::create),
    reinterpret_cast<Anchor>(&QMSkill044XJianQi::create),
    reinterpret_cast<Anchor>(&QMSkill045SwordWay::create),
    reinterpret_cast<Anchor>(&QMSkill046RhythmMaster::create),
    reinterpret_cast<Anchor>(&QMSkill047SecondWind::create),
    reinterpret_cast<Anchor>(&QMSkill048Encourage::create),
    reinterpret_cast<Anchor>(&QMSkill049PrincessFury::create),
    reinterpret_cast<Anchor>(&QMSkill050ExplodingDoll::create),
    reinterpret_cast<Anchor>(&QMSkill051PrinceGuardian::create),
    reinterpret_cast<Anchor>(&QMSkill052ExplosiveArrow::create),
    reinterpret_cast<Anchor>(&QMSkill053RunningFire::create),
    reinterpret_cast<Anchor>(&QMSkill054EagleEye::create),
    reinterpret_cast<Anchor>(&QMSkill055MoonGold::create),
    reinterpret_cast<Anchor>(&QMSkill056MoonLight::create),
    reinterpret_cast<Anchor>(&QMSkill058Nightmare::create),
    reinterpret_cast<Anchor>(&QMSkill059PhantomAttack::create),
    reinterpret_cast<Anchor>(&QMSkill060GhostBody::create),
    reinterpret_cast<Anchor>(&QMSkill061ShowTime::create),
    reinterpret_cast<Anchor>(&QMSkill062PowerCard::create),
    reinterpret_cast<Anchor>(&QMSkill063DazzlingLight::create),
    reinterpret_cast<Anchor>(&QMSkill064SwordDance::create),
    reinterpret_cast<Anchor>(&QMSkill065AerialAce::create),
    reinterpret_cast<Anchor>(&QMSkill066Assassinate::create),
    reinterpret_cast<Anchor>(&QMSkill067BladeStorm::create),
    reinterpret_cast<Anchor>(&QMSkill068SelfHeal::create),
    reinterpret_cast<Anchor>(&QMSkill069BladeDance::create),
    reinterpret_cast<Anchor>(&QMSkill070DreamLand::create),
    reinterpret_cast<Anchor>(&QMSkill071IllusionOrb::create),
    reinterpret_cast<Anchor>(&QMSkill072HealStive::create),
    reinterpret_cast<Anchor>(&QMSkill073StarFall::create),
    reinterpret_cast<Anchor>(&QMSkill074ChargeShoot::create),
    reinterpret_cast<Anchor>(&QMSkill075TigerJump::create),
    reinterpret_cast<Anchor>(&QMSkill076Ultrasonic::create),
    reinterpret_cast<Anchor>(&QMSkill077PoisonDart::create),
    reinterpret_cast<Anchor>(&QMSkill078Blink::create),
    reinterpret_cast<Anchor>(&QMSkill079Tide::create),
    reinterpret_cast<Anchor>(&QMSkill080WaterSpout::create),
    reinterpret_cast<Anchor>(&QMSkill081WaterShield::create),
    reinterpret_cast<Anchor>(&QMSkill082SunlightFire::create),
    reinterpret_cast<Anchor>(&QMSkill083Sunlight::create),
    reinterpret_cast<Anchor>(&QMSkill084Corona::create),
    reinterpret_cast<Anchor>(&QMSkill085PowerOfCharm::create),
    reinterpret_cast<Anchor>(&QMSkill086SakuraAttack::create),
    reinterpret_cast<Anchor>(&QMSkill087ShadowTie::create),
    reinterpret_cast<Anchor>(&QMSkill088ChargeOrb::create),
    reinterpret_cast<Anchor>(&QMSkill089UnicornSoul::create),
    reinterpret_cast<Anchor>(&QMSkill090SummonLight::create),
    reinterpret_cast<Anchor>(&QMEnemySkill001Split::create),
    reinterpret_cast<Anchor>(&QMEnemySkill002Boom::create),
    reinterpret_cast<Anchor>(&QMEnemySkill003Summon::create),
    reinterpret_cast<Anchor>(&QMEnemySkill004PoisonBall::create),
    reinterpret_cast<Anchor>(&QMEnemySkill005FireBall::create),
    reinterpret_cast<Anchor>(&QMEnemySkill006LightingBall::create),
    reinterpret_cast<Anchor>(&QMEnemySkill007FearFall::create),
    reinterpret_cast<Anchor>(&QMEnemySkill008ShockWave::create),
    reinterpret_cast<Anchor>(&QMEnemySkill009BlackTornado::create),
    reinterpret_cast<Anchor>(&QMEnemySkill010ShadowRaze::create),
    reinterpret_cast<Anchor>(&QMEnemySkill011Earthshaker::create),
    reinterpret_cast<Anchor>(&QMEnemySkill012Sweeping::create),
    reinterpret_cast<Anchor>(&QMEnemySkill013IceAge::create),
};

// Has to stay in this file, below the table: the header declares kClasses without a bound, so its
// size is known only once the initialiser has been seen. With 83 hero entries and 13 enemy entries
// it returns 96. The count is a by-product, and the registry ignores it; what matters is that the
// call refers to a symbol of this object file. The entries share one pointer type only through
// reinterpret_cast, so none may be called without casting it back to its real signature. That cast
// also needs each create to be a static function without overloads, since it cannot choose between
// several.
size_t QMSkillCatalog::keepLinked() { return std::size(kClasses); }
