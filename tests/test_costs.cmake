# What the longest tests cost, in seconds of one core on a quiet machine, so that a first run (a clean
# clone has no record of its own) starts them first and the two cores finish together instead of one
# waiting on a long test that started last. CTest keeps the times it measures
# (Testing/Temporary/CTestCostData.txt) and orders later runs by those.
foreach(entry
    "Accelerated.GameScenesLookTheSameOnBothPaths=60"
    "Display.EveryDesktopShowsTheWholeCanvasUndistortedAndCentred=50"
    "ZombieLevel.BotWinsTheFirstZombieLevelThroughClicksAlone=35"
    "WinGame.WinSequenceOnTheLevelScreen=35"
    "WinGame.ReplayFromTheEndPanelKeepsTheLevelGraphics=30"
    "FrontDoor.ABotMakesPlayersSetsOptionsAndChoosesAPaceFromAnEmptyFolder=26"
    "LevelBot.WinsALevelOfEveryMechanicThroughClicks=30"
    "LevelBot.TheCasualPlayerPlaysBetweenTheGoalAwareAndTheRandomOne=10"
    "Story.ANewPlayerSeesSceneOneAfter100FramesAgainIfHeLeftAndSceneTwoRightAfterIt=28"
    "Story.SceneTwoGivesTheMoneyOnceWaitsForThePurchaseAndEndsWithIt=28"
    "DisplayKeys.F11AndAltEnterSwitchLikeTheCheckBoxAndKeepTheChoice=27"
    "LevelTitle.ShowsBeforePlayAndNeverOverTheLessonOfLevel39=27"
    "Map.TheSavedUnfinishedLevelResumesOnlyWhenItIsChosenAgain=27"
    "Story.TheLessonClosedEarlyLeavesThePlayerEnoughForTheFirstPartAndTakesNothing=26"
    "Languages/Road.ANewPlayerLearnsToBuildWinsLevelOneAndFindsLevelTwoOpenOnTheMap/\"EN\"=25"
    "Languages/Road.ANewPlayerLearnsToBuildWinsLevelOneAndFindsLevelTwoOpenOnTheMap/\"DE\"=25"
    "Languages/Road.ANewPlayerLearnsToBuildWinsLevelOneAndFindsLevelTwoOpenOnTheMap/\"FR\"=25"
    "Bot.WinsTheFirstLevelThroughClicksAloneAndContinuesToTheResort=22"
    "Resort.TheCompleteResortIsCelebratedOncePerPlayer=22"
    "Resort.ConstructionRunsOnlyOnTheResortScreenAndGoesOnAtTheNextVisit=21"
    "Story.ALineStaysTwiceItsLengthPlus100FramesAndNextEndsIt10FramesLater=20"
    "Story.TheLaterSceneOfTwoFinishedStagesPlaysFirstThenTheEarlierOne=20")
  string(FIND "${entry}" "=" at REVERSE)
  string(SUBSTRING "${entry}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${entry}" ${at} -1 cost)
  # A name no longer registered is passed over.
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()
